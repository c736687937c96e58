// zelvo-builder: one window with the page, the host commands behind it.
// Reads no command line and no settings file.
#include <cstdio>
#include <cstdlib>

#include "../shell/shell.hpp"
#include "app_context.hpp"
#include "dispatcher.hpp"
#include "startup.hpp"

namespace {

[[noreturn]] void end_process(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // No clean-up at the end: commands still under way end with the process,
  // and the page's work is already in the web view's storage.
  std::_Exit(status);
}

// Standard error for a starter that redirected it, and a message window
// for the user who started the program from the desktop.
[[noreturn]] void end_failed_start(zelvo::shell::Shell& shell, std::string_view detail) {
  zelvo::report_failed_start(detail);
  shell.show_failed_start(detail);
  end_process(zelvo::kExitFailedStart);
}

}  // namespace

int main() {
  using namespace zelvo;

  auto shell = shell::make_desktop_shell();
  shell->add_dialog_facility();
  shell->add_updater_facility();
  Dispatcher dispatcher(std::string(kVersionText), [] { return std::make_unique<TaskRuntime>(); });
  shell->set_command_handler([&dispatcher](shell::CommandCall& call) { return dispatcher.dispatch(call); });

  auto context = build_app_context_on_thread();
  if (!context.ok()) end_failed_start(*shell, context.error());
  if (auto built = shell->build(context.value().shell_context()); !built.ok()) end_failed_start(*shell, built.error());
  if (auto ran = shell->run(); !ran.ok()) end_failed_start(*shell, ran.error());
  end_process(0);
}
