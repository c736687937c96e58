// zelvo-builder: one window with the page, the host commands behind it.
// Reads no command line and no settings file.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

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

}  // namespace

int main() {
  using namespace zelvo;

  auto shell = shell::make_desktop_shell();
  shell->add_dialog_facility();
  shell->add_updater_facility();
  Dispatcher dispatcher(std::string(kVersionText), [] { return std::make_unique<TaskRuntime>(); });
  shell->set_command_handler([&dispatcher](shell::CommandCall& call) { return dispatcher.dispatch(call); });

  std::optional<AppContext> context;
  bool context_failed = false;
  const auto joined = run_on_thread_with_stack(kContextThreadStack, [&] {
    try {
      context = build_app_context();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zelvo-builder: %s\n", e.what());
      context_failed = true;
    }
  });
  if (!joined.ok()) {
    report_failed_start(joined.error());
    end_process(kExitFailedStart);
  }
  if (context_failed || !context) {
    report_failed_start("building the application context failed");
    end_process(kExitFailedStart);
  }

  if (auto built = shell->build(context->shell_context()); !built.ok()) {
    report_failed_start(built.error());
    end_process(kExitFailedStart);
  }
  if (auto ran = shell->run(); !ran.ok()) {
    report_failed_start(ran.error());
    end_process(kExitFailedStart);
  }
  end_process(0);
}
