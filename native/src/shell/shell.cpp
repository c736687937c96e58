#include "shell.hpp"

#include <unistd.h>

#include <system_error>

#include "../capabilities/capabilities.hpp"
#include "builtin_commands.hpp"
#include "program_file.hpp"

namespace zelvo::shell {

Result<void> Shell::build(ShellContext context) {
  if (!context.assets || !context.policy) return fail("the application context holds no asset table");
  context_ = std::move(context);
  if (auto built = build_impl(); !built.ok()) return built;
  if (dialogs_wanted_) dialogs_ = create_dialog_facility_impl();
  if (updater_wanted_) updater_ = std::make_unique<UpdaterFacility>(context_.updater, context_.version);
  app_.dialogs = dialogs_.get();
  app_.updater = updater_.get();
  // What the program ships with lies beside it; when the system does not
  // tell where that is, there is no such folder (never the working folder).
  if (const auto file = running_program_file()) app_.resource_dir = file->parent_path();
  return {};
}

void Shell::handle_invoke(std::string name, Json args, Answer answer, std::string_view page_origin) {
  if (const auto id = parse_builtin_id(name)) {
    const capabilities::Caller caller{context_.window.label, page_origin};
    auto decision = capabilities::check(id->group, id->command, caller);
    if (!decision.allowed) {
      answer.reject(std::move(decision.refusal));
      return;
    }
    run_builtin(id->group, id->command, args, std::move(answer));
    return;
  }
  CommandCall call{name, std::move(args), std::move(answer), app_};
  if (!handler_ || !handler_(call)) call.answer.reject("Command " + name + " not found");
}

void Shell::run_builtin(std::string_view group, std::string_view command, const Json& args, Answer answer) {
  if (group == capabilities::group::kDialog) {
    if (!dialogs_) {
      answer.reject("the dialog facility is not installed");
      return;
    }
    run_dialog_command(*dialogs_, command, args, std::move(answer));
    return;
  }
  if (group == capabilities::group::kUpdater) {
    // The facility's commands run on the host's updater, as host commands
    // do; the command handler knows them by their full name.
    CommandCall call{std::string(group) + ":" + std::string(command), args, std::move(answer), app_};
    if (!updater_ || !handler_ || !handler_(call)) call.answer.reject("the updater facility is not installed");
    return;
  }
  if (group == capabilities::group::kApplication) {
    if (run_application_command(context_, command, answer)) return;
  } else if (window_command_impl(group, command, args, answer)) {
    return;
  }
  std::string text = "command ";
  text += group;
  text += ":";
  text += command;
  text += " is not available in this shell";
  answer.reject(std::move(text));
}

}  // namespace zelvo::shell
