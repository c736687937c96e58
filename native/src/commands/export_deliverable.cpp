// export_deliverable: the finished map baked into the viewer page and saved
// where the user says.
#include <string>
#include <variant>

#include "../main/commands.hpp"
#include "../shell/command_args.hpp"
#include "../export/bake_viewer.hpp"
#include "../export/save_target.hpp"
#include "../export/viewer_template.hpp"
#include "../export/watermark.hpp"

namespace zelvo::commands {

namespace {

std::variant<std::string, Reply> pick_deliverable_path(const TaskEnv& env) {
  return pick_save_path(env, save_dialog_options("HTML-Karte", "html", "Zelvo_Karte.html"));
}

}  // namespace

Reply export_deliverable(const Json& args, const TaskEnv& env) {
  constexpr std::string_view name = "export_deliverable";
  auto state = shell::read_text_arg(name, "stateJson", args);
  if (auto* err = std::get_if<shell::ArgError>(&state)) return Reply::fail(std::move(err->text));

  // The date is the day the user asked, even when the dialog stays open
  // past midnight.
  const std::string watermark = watermark_text(watermark_user_name(), local_date_now());

  auto picked = pick_deliverable_path(env);
  if (auto* done = std::get_if<Reply>(&picked)) return std::move(*done);

  const std::string page =
      bake_viewer(load_viewer_template(env.app.resource_dir), std::get<std::string>(state), watermark);
  return write_and_answer(std::get<std::string>(picked), page);
}

}  // namespace zelvo::commands
