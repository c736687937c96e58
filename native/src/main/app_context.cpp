#include "app_context.hpp"

#include "../assets/app_protocol.hpp"

namespace zelvo {

AppContext build_app_context() {
  AppContext ctx;
  ctx.config = build_config();
  ctx.assets = &assets::embedded_assets();
  ctx.capabilities = capabilities::builtin_grants();
  return ctx;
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
