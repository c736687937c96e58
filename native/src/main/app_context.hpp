// The application context: the configuration, the asset table with its
// script digests, and the capability list. Built once on the context
// thread, then owned by the main thread.
#pragma once

#include <span>

#include "../assets/asset_table.hpp"
#include "../capabilities/capabilities.hpp"
#include "../shell/shell.hpp"
#include "config.hpp"

namespace zelvo {

struct AppContext {
  Config config;
  const assets::AssetTable* assets = nullptr;
  std::span<const capabilities::Grant> capabilities;

  // What the shell reads of it when it builds the application.
  shell::ShellContext shell_context() const;
};

// Throws on failure.
AppContext build_app_context();

}  // namespace zelvo
