// The host's single entry for host commands and for the updater facility's
// commands that the shell passes on. Recognises the names, answers
// `app_version` at once and starts every other command as a task of its
// own, without waiting for it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../shell/command_call.hpp"
#include "commands.hpp"
#include "task_runtime.hpp"

namespace zelvo {

enum class HostCommand {
  app_version,
  check_updates,
  install_update,
  save_export_file,
  export_deliverable,
  import_via_pipeline,
  cancel_update_download,
};

// The command a name stands for: one length test, one comparison. Names are
// case-sensitive; nothing is trimmed, decoded or folded.
std::optional<HostCommand> find_host_command(std::string_view name);

class Dispatcher {
 public:
  using RuntimeFactory = std::function<std::unique_ptr<TaskRuntime>()>;

  // `runtime_factory` makes the task runtime when the first task needs it.
  Dispatcher(std::string version_text, RuntimeFactory runtime_factory);

  // On the main thread. False, leaving `call` untouched, when the name is
  // not a host command; true once the call is answered or its task started.
  bool dispatch(shell::CommandCall& call);

 private:
  TaskRuntime& runtime();

  std::string version_text_;
  RuntimeFactory runtime_factory_;
  // Never destroyed: worker threads may outlive every other object.
  TaskRuntime* runtime_ = nullptr;
};

}  // namespace zelvo
