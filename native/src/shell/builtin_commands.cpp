/*
 * Serves the commands the shell answers itself. A name is split at its colon into group and
 * command, and the group's function reads the arguments and replies through the `Answer`.
 * Application commands reply at once, while questions and file pickers keep the `Answer` until the
 * user has chosen.
 */
#include "builtin_commands.hpp"

#include "../text/utf8.hpp"
#include "command_args.hpp"
#include "shell.hpp"

namespace zelvo::shell {

// "dialog:message" gives "dialog" and "message"; only the first colon splits. Both views point
// into `name`, so its text must outlive the result.
std::optional<BuiltinId> parse_builtin_id(std::string_view name) {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return BuiltinId{name.substr(0, colon), name.substr(colon + 1)};
}

namespace {

// Options are optional: a missing or mistyped one counts as empty, where read_text_arg would
// reject the call.
std::string text_member(const Json& args, const char* key) {
  if (!args.is_object()) return {};
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<FileFilter> filters_from(const Json& args) {
  std::vector<FileFilter> filters;
  // `[]` on a const JSON object needs an existing key, so `contains` has to come first.
  if (!args.is_object() || !args.contains("filters") || !args["filters"].is_array()) return filters;
  for (const auto& f : args["filters"]) {
    // A malformed entry is skipped and the rest are kept; a filter without usable extensions
    // stays, with an empty list.
    if (!f.is_object()) continue;
    FileFilter filter{text_member(f, "name"), {}};
    if (f.contains("extensions") && f["extensions"].is_array()) {
      for (const auto& e : f["extensions"]) {
        if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace

OpenFileOptions open_options_from(const Json& args) { return {text_member(args, "title"), filters_from(args)}; }

SaveFileOptions save_options_from(const Json& args) {
  return {text_member(args, "title"), filters_from(args), text_member(args, "defaultPath")};
}

Reply picked_file_reply(const PickedFile& picked) {
  switch (picked.kind) {
    case PickedFile::Kind::path: return Reply::ok(text::to_valid_utf8(picked.text));
    case PickedFile::Kind::not_a_path: return Reply::fail("Unerwarteter Pfadtyp: " + text::to_valid_utf8(picked.text));
    case PickedFile::Kind::cancelled: break;
  }
  return Reply::ok(nullptr);
}

// Takes the `Answer` by value, since for a question or a picker the reply comes only after this
// function has returned.
void run_dialog_command(DialogFacility& dialogs, std::string_view command, const Json& args, Answer answer) {
  const auto message = [&](std::string_view name) { return read_text_arg(name, "message", args); };
  if (command == "message") {
    auto text = message("dialog:message");
    if (!text.ok()) return answer.reject(std::move(text).error());
    dialogs.show_message(std::move(text).value());
    // Resolves once the box has been requested, not when the user closes it.
    return answer.resolve(nullptr);
  }
  if (command == "confirm") {
    auto text = message("dialog:confirm");
    if (!text.ok()) return answer.reject(std::move(text).error());
    // A std::function must be copyable, so the callback holds the `Answer` through a shared
    // pointer, which also keeps it alive until the user decides.
    auto shared = std::make_shared<Answer>(std::move(answer));
    dialogs.ask(std::move(text).value(), [shared](bool yes) { shared->resolve(yes); });
    return;
  }
  if (command == "open" || command == "save") {
    auto shared = std::make_shared<Answer>(std::move(answer));
    auto done = [shared](PickedFile picked) { shared->send(picked_file_reply(picked)); };
    if (command == "open") {
      dialogs.pick_open_file_async(open_options_from(args), std::move(done));
    } else {
      dialogs.pick_save_file_async(save_options_from(args), std::move(done));
    }
    return;
  }
  answer.reject("command dialog:" + std::string(command) + " is not available in this shell");
}

// For an unknown name `answer` stays unused, so the caller can still reply with it.
bool run_application_command(const ShellContext& context, std::string_view command, Answer& answer) {
  if (command == "name") {
    answer.resolve(context.product_name);
  } else if (command == "identifier") {
    answer.resolve(context.app_id);
  } else if (command == "version") {
    answer.resolve(context.version);
  } else {
    return false;
  }
  return true;
}

}  // namespace zelvo::shell
