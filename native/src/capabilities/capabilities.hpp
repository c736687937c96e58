// Which of the shell's own built-in commands the page may call. The shell
// asks `check` for every such call before it runs the command; the host's own
// commands (app_version, save_export_file, ...) never come here.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelvo::capabilities {

// One granted command group with its commands, both in alphabetical order.
struct Grant {
  std::string_view group;  // "dialog", "window", ...
  std::span<const std::string_view> commands;
};

// Who is calling.
struct Caller {
  std::string_view window_label;  // "main"
  std::string_view page_origin;   // "zelvo://localhost" for the program's own pages
};

struct Decision {
  bool allowed = false;
  // Empty when allowed; otherwise the text the page's promise rejects with.
  std::string refusal;
};

// The built-in list: granted groups and commands for the window `main` and
// the program's own pages.
std::span<const Grant> builtin_grants();

// Decides one call of built-in command `command` of group `group`.
Decision check(std::string_view group, std::string_view command, const Caller& caller);

// Same, for a command identifier "group:command" (e.g. "dialog:message").
Decision check(std::string_view identifier, const Caller& caller);

// Command groups, as the shell names them.
namespace group {
inline constexpr std::string_view kApplication = "application";
inline constexpr std::string_view kDialog = "dialog";
inline constexpr std::string_view kEvents = "events";
inline constexpr std::string_view kImages = "images";
inline constexpr std::string_view kMenus = "menus";
inline constexpr std::string_view kPaths = "paths";
inline constexpr std::string_view kResources = "resources";
inline constexpr std::string_view kTray = "tray";
inline constexpr std::string_view kUpdater = "updater";
inline constexpr std::string_view kWebView = "webview";
inline constexpr std::string_view kWindow = "window";
}  // namespace group

}  // namespace zelvo::capabilities
