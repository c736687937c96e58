#include "dispatcher.hpp"

#include <array>
#include <cstdlib>
#include <exception>
#include <future>

namespace zelvo {

namespace {

struct Entry {
  std::string_view name;
  HostCommand command;
};

// Every host command's name has a length of its own, so the length alone
// picks the one candidate.
constexpr std::array<Entry, 7> kCommands{{
    {"app_version", HostCommand::app_version},
    {"check_updates", HostCommand::check_updates},
    {"install_update", HostCommand::install_update},
    {"save_export_file", HostCommand::save_export_file},
    {"export_deliverable", HostCommand::export_deliverable},
    {"import_via_pipeline", HostCommand::import_via_pipeline},
    {"cancel_update_download", HostCommand::cancel_update_download},
}};

constexpr bool lengths_distinct() {
  for (std::size_t i = 0; i < kCommands.size(); ++i)
    for (std::size_t j = i + 1; j < kCommands.size(); ++j)
      if (kCommands[i].name.size() == kCommands[j].name.size()) return false;
  return true;
}
static_assert(lengths_distinct());

using Body = shell::Reply (*)(const shell::Json&, const commands::TaskEnv&);

Body body_of(HostCommand command) {
  switch (command) {
    case HostCommand::save_export_file: return commands::save_export_file;
    case HostCommand::export_deliverable: return commands::export_deliverable;
    case HostCommand::import_via_pipeline: return commands::import_via_pipeline;
    case HostCommand::check_updates: return commands::check_updates;
    case HostCommand::install_update: return commands::install_update;
    case HostCommand::cancel_update_download: return commands::cancel_update_download;
    case HostCommand::app_version: break;
  }
  return nullptr;
}

// The updater facility's commands, named as the shell passes them on.
Body facility_body(std::string_view name) {
  if (name == "updater:check") return commands::updater_check;
  if (name == "updater:download") return commands::updater_download;
  if (name == "updater:download_and_install") return commands::updater_download_and_install;
  if (name == "updater:install") return commands::updater_install;
  return nullptr;
}

#ifdef ZELVO_TEST_SEAMS
// Test builds: keeps every task under way until the process ends, so a test
// can close the window while a command is still running.
void hold_if_asked() {
  if (std::getenv("ZELVO_TEST_HOLD_COMMANDS")) std::promise<void>().get_future().wait();
}
#endif

}  // namespace

std::optional<HostCommand> find_host_command(std::string_view name) {
  for (const auto& e : kCommands) {
    if (e.name.size() == name.size()) {
      if (e.name == name) return e.command;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

Dispatcher::Dispatcher(std::string version_text, RuntimeFactory runtime_factory)
    : version_text_(std::move(version_text)), runtime_factory_(std::move(runtime_factory)) {}

TaskRuntime& Dispatcher::runtime() {
  if (!runtime_) runtime_ = runtime_factory_().release();
  return *runtime_;
}

bool Dispatcher::dispatch(shell::CommandCall& call) {
  const auto command = find_host_command(call.name);
  if (command == HostCommand::app_version) {
    call.answer.resolve(version_text_);
    return true;
  }
  const Body body = command ? body_of(*command) : facility_body(call.name);
  if (!body) return false;
  TaskRuntime& rt = runtime();
  const commands::TaskEnv env{call.app, &rt};
  // The task owns the whole call from here on; its answer is its only output.
  auto task = std::make_shared<shell::CommandCall>(std::move(call));
  rt.spawn([body, task, env] {
#ifdef ZELVO_TEST_SEAMS
    hold_if_asked();
#endif
    try {
      task->answer.send(body(task->args, env));
    } catch (const std::exception& e) {
      // Blocking work that ended abnormally: the runtime's description.
      task->answer.reject(std::string("task failed: ") + e.what());
    } catch (...) {
      task->answer.reject("task failed");
    }
  });
  return true;
}

}  // namespace zelvo
