// The application context: the configuration, the asset table with its
// script digests, and the capability list. Built once on the context
// thread, then owned by the main thread.
#pragma once

#include <span>
#include <string_view>

#include "../assets/asset_table.hpp"
#include "../capabilities/capabilities.hpp"
#include "../shell/shell.hpp"
#include "config.hpp"
#include "result.hpp"

namespace zelvo {

struct AppContext {
  Config config;
  const assets::AssetTable* assets = nullptr;
  std::span<const capabilities::Grant> capabilities;

  // What the shell reads of it when it builds the application.
  shell::ShellContext shell_context() const;
};

// Fails with the one text that a failed start reports.
Result<AppContext> build_app_context(std::string_view version_text = kVersionText);

// The same, built on a thread of its own with the context thread's stack
// (kContextThreadStack), which the caller waits for.
Result<AppContext> build_app_context_on_thread(std::string_view version_text = kVersionText);

}  // namespace zelvo
