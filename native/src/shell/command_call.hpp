// One host command call as the shell hands it to the host's command handler.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "dialogs.hpp"
#include "reply.hpp"
#include "updater.hpp"

namespace zelvo::shell {

// What a command may reach of the running application. Everything behind it
// lives until the process ends, so a handle may travel to any thread.
struct AppHandle {
  DialogFacility* dialogs = nullptr;
  const UpdaterFacility* updater = nullptr;
  // The folder of the program file (the `pipeline` program and the optional
  // templates/ folder sit beside it).
  std::filesystem::path resource_dir;
};

struct CommandCall {
  std::string name;
  Json args;  // the page's argument object; {} when it passed none
  Answer answer;
  AppHandle app;
};

// Called on the main thread for every call that is not one of the shell's
// own commands. Returns false, leaving `call` untouched, for a name it does
// not know; the shell then rejects the call.
using CommandHandler = std::function<bool(CommandCall& call)>;

}  // namespace zelvo::shell
