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
// function that takes one JSON text {"command", "args"} and returns a promise
// of the reply's JSON text {"value": ...} or {"error": "..."}.
std::string core_interface_script(std::string_view post);
std::string dialog_interface_script();
std::string updater_interface_script();

}  // namespace zelvo::shell
