// The built-in configuration. Everything here is a constant of the program;
// nothing is read from a file, the environment or the command line.
#pragma once

#include <string>
#include <string_view>

#include "../assets/policy.hpp"
#include "../shell/shell.hpp"
#include "result.hpp"
#include "semver.hpp"

namespace zelvo {

inline constexpr std::string_view kProductName = "Zelvo Builder";
inline constexpr std::string_view kShortName = "zelvo-builder";
inline constexpr std::string_view kVersionText = "1.0.14";
// Names the web view's data folder, which holds the page's saved work: it
// must never change from one version to the next.
inline constexpr std::string_view kAppIdentifier = "de.zelvo.vertriebskarten.builder";
inline constexpr std::string_view kUpdateEndpoint = "https://updates.zelvo.de/updates/latest.json";

struct Config {
  std::string product_name;
  std::string short_name;
  std::string version_text;
  SemVer version;
  std::string app_identifier;
  shell::WindowSettings window;  // the one window, `main`
  // The content-security policy and the directives never amended with digests.
  const assets::Policy* policy = nullptr;
  bool inject_bridge = true;
  shell::UpdaterSettings updater;
  shell::IconPixels icon;
};

// Builds the configuration; fails when a constant is malformed (a version
// text that is no semantic version), which ends the start.
Result<Config> build_config();

// The same, for a given version text, so the failure path can be tested.
Result<Config> build_config(std::string_view version_text);

}  // namespace zelvo
