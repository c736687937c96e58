// The bodies of the host's asynchronous commands. Each runs as a task of its
// own, takes the call's arguments and answers with one reply; each checks
// its arguments before it does anything else.
#pragma once

#include "../shell/command_call.hpp"
#include "task_runtime.hpp"

namespace zelvo::commands {

using shell::AppHandle;
using shell::Json;
using shell::Reply;

// What each command body gets besides its arguments.
struct TaskEnv {
  AppHandle app;
  TaskRuntime* runtime;
};

// One file each under src/commands/.
Reply save_export_file(const Json& args, const TaskEnv& env);
Reply export_deliverable(const Json& args, const TaskEnv& env);
Reply import_via_pipeline(const Json& args, const TaskEnv& env);
Reply check_updates(const Json& args, const TaskEnv& env);
Reply install_update(const Json& args, const TaskEnv& env);
Reply cancel_update_download(const Json& args, const TaskEnv& env);

// The updater facility's commands, once the capability list granted them.
Reply updater_check(const Json& args, const TaskEnv& env);
Reply updater_download(const Json& args, const TaskEnv& env);
Reply updater_download_and_install(const Json& args, const TaskEnv& env);
Reply updater_install(const Json& args, const TaskEnv& env);

}  // namespace zelvo::commands
