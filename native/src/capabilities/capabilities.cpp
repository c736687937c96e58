/*
 * Decides whether a built-in shell command may run, from constant tables alone, so the same call
 * gets the same answer for the whole run. The table pairs each group name with its list of
 * commands, and a group or command that is absent is refused. The two-argument check splits an
 * identifier at its colon and passes the halves to the three-argument one, which tests the command
 * first, then the calling window, then the page's origin. The first test that fails supplies the
 * refusal text, and a call is allowed only when none does.
 */
#include "capabilities/capabilities.hpp"

#include <algorithm>

#include "assets/app_protocol.hpp"

namespace zelvo::capabilities {
namespace {

using namespace std::string_view_literals;

// The one capability: these commands, for the window "main" and the pages
// the app protocol serves. The core groups carry the shell's default sets;
// of the window group only queries and the maximise toggle, so a page can
// never move, resize, retitle or close its window.
constexpr std::string_view kApplication[] = {"bundle_type"sv,
                                             "identifier"sv,
                                             "name"sv,
                                             "register_listener"sv,
                                             "remove_listener"sv,
                                             "shell_version"sv,
                                             "supports_multiple_windows"sv,
                                             "version"sv};
constexpr std::string_view kDialog[] = {"confirm"sv, "message"sv, "open"sv, "save"sv};
constexpr std::string_view kEvents[] = {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};
constexpr std::string_view kImages[] = {"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv, "size"sv};
constexpr std::string_view kMenus[] = {"append"sv,
                                       "create_default"sv,
                                       "get"sv,
                                       "insert"sv,
                                       "is_checked"sv,
                                       "is_enabled"sv,
                                       "items"sv,
                                       "new"sv,
                                       "popup"sv,
                                       "prepend"sv,
                                       "remove"sv,
                                       "remove_at"sv,
                                       "set_accelerator"sv,
                                       "set_as_app_menu"sv,
                                       "set_as_help_menu_for_nsapp"sv,
                                       "set_as_window_menu"sv,
                                       "set_as_windows_menu_for_nsapp"sv,
                                       "set_checked"sv,
                                       "set_enabled"sv,
                                       "set_icon"sv,
                                       "set_text"sv,
                                       "text"sv};
constexpr std::string_view kPaths[] = {"basename"sv, "dirname"sv,   "extname"sv, "is_absolute"sv,
                                       "join"sv,     "normalize"sv, "resolve"sv, "resolve_directory"sv};
constexpr std::string_view kResources[] = {"close"sv};
constexpr std::string_view kTray[] = {"get_by_id"sv,
                                      "new"sv,
                                      "remove_by_id"sv,
                                      "set_icon"sv,
                                      "set_icon_as_template"sv,
                                      "set_icon_with_as_template"sv,
                                      "set_menu"sv,
                                      "set_show_menu_on_left_click"sv,
                                      "set_temp_dir_path"sv,
                                      "set_title"sv,
                                      "set_tooltip"sv,
                                      "set_visible"sv};
constexpr std::string_view kUpdater[] = {"check"sv, "download"sv, "download_and_install"sv, "install"sv};
constexpr std::string_view kWebView[] = {"get_all_webviews"sv, "internal_toggle_devtools"sv, "webview_position"sv,
                                         "webview_size"sv};
constexpr std::string_view kWindow[] = {
    "activity_name"sv,      "available_monitors"sv, "current_monitor"sv, "cursor_position"sv,
    "get_all_windows"sv,    "inner_position"sv,     "inner_size"sv,      "internal_toggle_maximize"sv,
    "is_always_on_top"sv,   "is_closable"sv,        "is_decorated"sv,    "is_enabled"sv,
    "is_focused"sv,         "is_fullscreen"sv,      "is_maximizable"sv,  "is_maximized"sv,
    "is_minimizable"sv,     "is_minimized"sv,       "is_resizable"sv,    "is_visible"sv,
    "monitor_from_point"sv, "outer_position"sv,     "outer_size"sv,      "primary_monitor"sv,
    "scale_factor"sv,       "scene_identifier"sv,   "theme"sv,           "title"sv};

// A command list takes effect only through its entry here; an array without one grants nothing.
// The spans point into the constexpr arrays above, which live as long as the program.
constexpr Grant kGrants[] = {
    {group::kApplication, kApplication}, {group::kDialog, kDialog}, {group::kEvents, kEvents},
    {group::kImages, kImages},           {group::kMenus, kMenus},   {group::kPaths, kPaths},
    {group::kResources, kResources},     {group::kTray, kTray},     {group::kUpdater, kUpdater},
    {group::kWebView, kWebView},         {group::kWindow, kWindow},
};

// Compared whole and case-sensitively, so a window labelled "main2" or "Main" gets none of the
// grants.
constexpr std::string_view kGrantedWindow = "main";

// Nothing is denied explicitly; the list exists so that a denial, should
// one ever be needed, wins over a grant.
constexpr std::span<const std::string_view> kDenied{};

// Searches only the first entry whose group matches, so a group must have a single entry: commands
// in a second one would never be found. Both comparisons are exact, and the scan is linear, so the
// result does not depend on the tables being sorted.
bool granted(std::string_view group, std::string_view command) {
  for (const Grant& g : kGrants) {
    if (g.group == group) {
      return std::find(g.commands.begin(), g.commands.end(), command) != g.commands.end();
    }
  }
  return false;
}

// Takes the joined "group:command" form, so an entry in kDenied must be written that way, not as a
// bare command name. With the list empty, the search ends where it began and the answer is false.
bool denied(std::string_view identifier) {
  return std::find(kDenied.begin(), kDenied.end(), identifier) != kDenied.end();
}

// Builds the text for the page: identifier "window:close" with reason "is not granted" gives "not
// allowed: window:close is not granted".
Decision refuse(std::string_view identifier, std::string_view reason) {
  return {false, "not allowed: " + std::string(identifier) + " " + std::string(reason)};
}

}  // namespace

// The span views static storage, so callers may keep it.
std::span<const Grant> builtin_grants() { return kGrants; }

Decision check(std::string_view group, std::string_view command, const Caller& caller) {
  const std::string identifier = std::string(group) + ":" + std::string(command);
  // The denial is tested first, so it wins even over a listed command. An unknown group and an
  // unknown command get the same text.
  if (denied(identifier) || !granted(group, command)) return refuse(identifier, "is not granted");
  if (caller.window_label != kGrantedWindow) {
    return refuse(identifier, "is not granted to window \"" + std::string(caller.window_label) + "\"");
  }
  // The origin must equal kAppOrigin as a whole; there is no prefix or pattern match, so another
  // scheme, host or port is refused.
  if (caller.page_origin != assets::kAppOrigin) {
    return refuse(identifier, "is not granted to pages from \"" + std::string(caller.page_origin) + "\"");
  }
  return {true, {}};
}

// "dialog:message" becomes group "dialog" and command "message". Only the first colon splits:
// "a:b:c" gives the command "b:c", which matches no entry and is refused.
Decision check(std::string_view identifier, const Caller& caller) {
  const std::size_t colon = identifier.find(':');
  // Without a colon there is no command to look up, so a bare "dialog" is refused and never stands
  // for the whole group.
  if (colon == std::string_view::npos) return refuse(identifier, "is not granted");
  return check(identifier.substr(0, colon), identifier.substr(colon + 1), caller);
}

}  // namespace zelvo::capabilities
