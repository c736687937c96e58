// The GTK 3 + WebKitGTK 4.1 backend of the shell.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../reply_parts.hpp"
#include "../shell.hpp"
#include "autosave_watch.hpp"
#include "crash_view.hpp"

namespace zelvo::shell::gtk {

class TestSeams;

// Which native dialog a seam sees: the dialog facility's message box, its
// question, and its two file pickers.
enum class DialogKind { message, question, open_file, save_file };

class GtkShell final : public Shell {
 public:
  GtkShell();
  ~GtkShell() override;

  GtkWindow* window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }
  WebKitUserContentManager* content_manager() const { return content_manager_; }
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  // Every native dialog passes here before it is shown.
  void dialog_shown(GtkWidget* dialog, DialogKind kind, const std::string& text);

  // The page's call arriving through the script message handler.
  void receive_message(JSCValue* message, WebKitScriptMessageReply* reply);

  // The window is gone (closed by the user or destroyed by the program).
  void window_destroyed();

 protected:
  Result<void> build_impl() override;
  Result<void> run_impl() override;
  void post_to_main_impl(std::function<void()> fn) override;
  std::unique_ptr<DialogFacility> create_dialog_facility_impl() override;
  void show_failed_start_impl(std::string_view detail) override;
  bool window_command_impl(std::string_view group, std::string_view command, const Json& args, Answer& answer) override;

 private:
  // The parts of the shell, one file each beside this one's: the page's
  // storage and protocol (gtk_shell_web_context.cpp), the host bridge
  // (gtk_shell_bridge.cpp), the web view (gtk_shell_web_view.cpp), the
  // window (gtk_shell_window.cpp) and the restarts after a crash
  // (gtk_shell_restarts.cpp).
  Result<void> create_web_context();
  WebKitUserContentManager* create_content_manager();
  void create_web_view();
  // Makes the web view and the window around it.
  void create_window();
  void page_origin_changed();
  void start_page();
  // The page's web process ended without the program asking: the page is
  // loaded again, a few times a minute at most.
  void web_process_ended(WebKitWebProcessTerminationReason reason);
  // The user asks for the page again after it stopped.
  void retry_after_crashes();
  // Shows the notices this load owes the page in its notice line.
  void page_loaded();
  void remove_run_data();
  // Releases the web view and its context and waits a little for WebKit's
  // processes to end.
  void end_web_processes();

  std::thread::id main_thread_;
  WebKitWebsiteDataManager* data_manager_ = nullptr;
  WebKitWebContext* web_context_ = nullptr;
  WebKitUserContentManager* content_manager_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  JSCContext* reply_context_ = nullptr;  // makes the replies' values; never released
  std::string bridge_key_;               // see bridge_key.hpp
  std::string storage_dir_;              // where the web view keeps the page's storage
  std::unique_ptr<AutosaveWatch> autosave_watch_;
  std::unique_ptr<CrashView> crash_view_;
  ReplyParts reply_parts_;  // long answers the page takes in pieces
  std::string page_origin_;
  // The folder of this run's page storage when another program holds the
  // data folder; removed when the window closes.
  std::string run_data_dir_;
  std::string load_notice_;  // shown after every load of the page
  bool restart_pending_ = false;
  // The display could not be opened at the start: a window telling why
  // would need it, and one opened a moment later (an X server resetting)
  // would wait for a user who sees nothing of the program.
  bool display_refused_ = false;
  std::vector<gint64> restarts_;  // when the page was started again
#ifdef ZELVO_TEST_SEAMS
  std::unique_ptr<TestSeams> seams_;
#endif
};

}  // namespace zelvo::shell::gtk
