// The desktop web-view shell: one native window with an embedded web view,
// the app protocol that serves the page, the host bridge, the dialog and
// updater facilities and the check of the shell's own commands against the
// capability list. One abstract engine; each platform's backend fills in
// the `*_impl` members, so nothing platform-specific reaches the host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "../assets/asset_table.hpp"
#include "../assets/policy.hpp"
#include "../main/result.hpp"
#include "command_call.hpp"
#include "dialogs.hpp"
#include "updater.hpp"

namespace zelvo::shell {

struct WindowSettings {
  std::string label;       // "main"
  std::string start_page;  // page below the app origin, "index.html"
  std::string title;
  int width = 0, height = 0;          // content area at start, logical pixels
  int min_width = 0, min_height = 0;  // content area can never get smaller
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool maximized = false;
  bool fullscreen = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  // Files dragged onto the window are taken by the shell and dropped, so
  // the page's own drop handling never sees them.
  bool shell_takes_file_drops = true;
  // Ctrl with +/- or the wheel zooming the page as a whole.
  bool page_zoom = false;
  // Off: web storage and the other web-view data persist.
  bool private_browsing = false;
  bool form_autofill = true;
};

struct IconPixels {
  int width = 0, height = 0;
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA rows, top to bottom
};

// What the shell needs of the application context.
struct ShellContext {
  std::string product_name;
  std::string version;
  // Names the web view's data folder; never changes between versions.
  std::string app_id;
  WindowSettings window;
  IconPixels icon;
  // The app protocol: its scheme and the origin of the window's pages.
  std::string scheme;  // "zelvo"
  std::string origin;  // "zelvo://localhost"
  const assets::AssetTable* assets = nullptr;
  const assets::Policy* policy = nullptr;
  // Injects the host bridge and the facilities' script interfaces.
  bool inject_bridge = true;
  UpdaterSettings updater;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // Assembly, in this order, before build().
  void add_dialog_facility() { dialogs_wanted_ = true; }
  // Keeps the configuration's updater settings once the application is built.
  void add_updater_facility() { updater_wanted_ = true; }
  void set_command_handler(CommandHandler handler) { handler_ = std::move(handler); }

  // Builds the application from the assembled parts and the context. On
  // failure no window exists.
  Result<void> build(ShellContext context);

  // Creates the window, loads the start page and runs the event loop until
  // the window closes. Fails when the window or its web view cannot be set
  // up.
  Result<void> run() { return run_impl(); }

  // A start that failed: shows `detail` to the user where the platform can
  // (standard error already has it) and returns once it has been seen.
  void show_failed_start(std::string_view detail) { show_failed_start_impl(detail); }

  // Runs `fn` on the main thread; callable from any thread.
  void post_to_main(std::function<void()> fn) { post_to_main_impl(std::move(fn)); }

  const ShellContext& context() const { return context_; }
  DialogFacility* dialogs() { return dialogs_.get(); }

 protected:
  // One call of the page's invoke function, on the main thread. `page_origin`
  // is the origin of the calling page.
  void handle_invoke(std::string name, Json args, Answer answer, std::string_view page_origin);

  virtual Result<void> build_impl() = 0;
  virtual Result<void> run_impl() = 0;
  virtual void post_to_main_impl(std::function<void()> fn) = 0;
  virtual std::unique_ptr<DialogFacility> create_dialog_facility_impl() = 0;
  virtual void show_failed_start_impl(std::string_view) {}
  // The shell's own window and web-view commands; false when the backend
  // has no such command.
  virtual bool window_command_impl(std::string_view group, std::string_view command, const Json& args,
                                   Answer& answer) = 0;

 private:
  void run_builtin(std::string_view group, std::string_view command, const Json& args, Answer answer);

  bool dialogs_wanted_ = false;
  bool updater_wanted_ = false;
  std::unique_ptr<DialogFacility> dialogs_;
  std::unique_ptr<UpdaterFacility> updater_;
  CommandHandler handler_;
  ShellContext context_;
  AppHandle app_;
};

// The backend of this platform.
std::unique_ptr<Shell> make_desktop_shell();

}  // namespace zelvo::shell
