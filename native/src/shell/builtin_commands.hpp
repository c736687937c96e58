// The shell's own commands, named "group:command" ("dialog:message"). Host
// command names never hold a colon, so the two kinds cannot be confused.
#pragma once

#include <optional>
#include <string_view>

#include "dialogs.hpp"
#include "reply.hpp"

namespace zelvo::shell {

struct ShellContext;

struct BuiltinId {
  std::string_view group;
  std::string_view command;
};

// The group and command of a shell command's name; nothing for a name
// without a colon (a host command, or an unknown name).
std::optional<BuiltinId> parse_builtin_id(std::string_view name);

// dialog:message, dialog:confirm, dialog:open, dialog:save.
void run_dialog_command(DialogFacility& dialogs, std::string_view command, const Json& args, Answer answer);

// application:name, application:version, application:identifier; false for
// the others.
bool run_application_command(const ShellContext& context, std::string_view command, Answer& answer);

// The page's option object of an open or save dialog.
OpenFileOptions open_options_from(const Json& args);
SaveFileOptions save_options_from(const Json& args);

// A picked file as the page receives it: the path as text (invalid bytes
// turned into U+FFFD), null when cancelled.
Reply picked_file_reply(const PickedFile& picked);

}  // namespace zelvo::shell
