/*
 * Gathers configuration, asset table and grants into one AppContext, and copies from it what the
 * shell needs. A configuration that fails ends the build before the other parts are fetched. The
 * threaded variant runs the same build and carries its result back through a local variable.
 */
#include "app_context.hpp"

#include <optional>
#include <utility>

#include "../assets/app_protocol.hpp"
#include "startup.hpp"

namespace zelvo {

Result<AppContext> build_app_context(std::string_view version_text) {
  auto config = build_config(version_text);
  if (!config.ok()) return fail(std::move(config).error());
  AppContext ctx;
  ctx.config = std::move(config).value();
  // Held by pointer here and in each ShellContext made from it, so the table must outlive both.
  ctx.assets = &assets::embedded_assets();
  ctx.capabilities = capabilities::builtin_grants();
  return ctx;
}

Result<AppContext> build_app_context_on_thread(std::string_view version_text) {
  std::optional<Result<AppContext>> built;
  const auto joined =
      run_on_thread_with_stack(kContextThreadStack, [&] { built.emplace(build_app_context(version_text)); });
  // Must precede the dereference below: built may still be empty when the thread failed. A failed
  // build, by contrast, is returned as the value inside built.
  if (!joined.ok()) return fail(joined.error());
  return std::move(*built);
}

shell::ShellContext AppContext::shell_context() const {
  shell::ShellContext s;
  s.product_name = config.product_name;
  s.version = config.version_text;
  s.app_id = config.app_identifier;
  s.window = config.window;
  s.icon = config.icon;
  s.scheme = std::string(assets::kAppScheme);
  s.origin = std::string(assets::kAppOrigin);
  s.assets = assets;
  s.policy = config.policy;
  s.inject_bridge = config.inject_bridge;
  s.updater = config.updater;
  return s;
}

}  // namespace zelvo
