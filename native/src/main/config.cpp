/*
 * Fills a Config from compiled-in constants, with the version text as the one input that can make
 * it fail. Strings are copied into the Config, while the policy is only pointed to and must
 * outlive it.
 */
#include "config.hpp"

#include "../assets/updater_key.hpp"
#include "../assets/window_icon.hpp"

namespace zelvo {

namespace {

// The opening size should stay at or above the minimum size, as 1440 by 920 does over 1100 by 700.
shell::WindowSettings main_window() {
  shell::WindowSettings w;
  w.label = "main";
  w.start_page = "index.html";
  w.title = std::string(kProductName);
  w.width = 1440;
  w.height = 920;
  w.min_width = 1100;
  w.min_height = 700;
  w.resizable = w.maximizable = w.minimizable = w.closable = true;
  w.decorations = true;
  w.visible = true;
  w.focus = true;
  w.maximized = w.fullscreen = false;
  w.always_on_top = false;
  w.skip_taskbar = false;
  w.shell_takes_file_drops = true;
  w.page_zoom = false;
  w.private_browsing = false;
  w.form_autofill = true;
  return w;
}

}  // namespace

Result<Config> build_config() { return build_config(kVersionText); }

Result<Config> build_config(std::string_view version_text) {
  Config c;
  c.product_name = std::string(kProductName);
  c.short_name = std::string(kShortName);
  // Set before parsing, because the failure text quotes it.
  c.version_text = std::string(version_text);
  auto version = parse_semver(version_text);
  if (!version) return fail("invalid version text \"" + c.version_text + "\"");
  // Text and parsed version come from the same input, so the two agree in every Config handed out.
  c.version = *version;
  c.app_identifier = std::string(kAppIdentifier);
  c.window = main_window();
  c.policy = &assets::builtin_policy();
  c.inject_bridge = true;
  c.updater.endpoints = {std::string(kUpdateEndpoint)};
  c.updater.pubkey = std::string(kUpdaterPublicKey);
  const auto& icon = assets::default_window_icon();
  c.icon = {icon.width, icon.height, icon.rgba};
  return c;
}

}  // namespace zelvo
