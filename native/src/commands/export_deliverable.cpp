// export_deliverable: the finished map baked into the viewer page and saved
// where the user says.
#include <string>

#include "../export/bake_viewer.hpp"
#include "../export/save_target.hpp"
#include "../export/viewer_template.hpp"
#include "../export/watermark.hpp"
#include "../main/commands.hpp"
#include "../shell/command_args.hpp"

namespace zelvo::commands {

namespace {

Result<std::optional<std::string>> pick_deliverable_path(const TaskEnv& env) {
  return pick_save_path(env, save_dialog_options("HTML-Karte", "html", "Zelvo_Karte.html"));
}

}  // namespace

Reply export_deliverable(const Json& args, const TaskEnv& env) {
  constexpr std::string_view name = "export_deliverable";
  auto state = shell::read_text_arg(name, "stateJson", args);
  if (!state.ok()) return Reply::fail(std::move(state).error());

  // The date is the day the user asked, even when the dialog stays open
  // past midnight.
  const std::string watermark = watermark_text(watermark_user_name(), local_date_now());

  auto picked = pick_deliverable_path(env);
  if (!picked.ok()) return Reply::fail(std::move(picked).error());
  if (!picked.value()) return Reply::ok(nullptr);

  const std::string page = bake_viewer(load_viewer_template(env.app.resource_dir), state.value(), watermark);
  return write_and_answer(*picked.value(), page);
}

}  // namespace zelvo::commands
