// The script interfaces the shell injects into every page of the window
// before the page's own scripts run, in this order: the core interface
// (creates the host bridge `zelvoHost` with its invoke function), then the
// dialog facility's (replaces `alert` and `confirm`), then the updater
// facility's.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::shell {

// `post` is a script expression for the backend's channel to the host: a
// function that takes one text and returns a promise of the reply's JSON text
// {"value": ...} or {"error": "..."}. Each text is `key` (hexadecimal digits,
// see bridge_key.hpp) followed by a JSON text: a call {"command", "args"}, or
// the autosave's note {"autosave": "written", "bytes"} after each write of
// its entry.
std::string core_interface_script(std::string_view post, std::string_view key);
std::string dialog_interface_script();
std::string updater_interface_script();

}  // namespace zelvo::shell
