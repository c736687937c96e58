// A web process that ends without the program asking: the page is loaded
// again and finds its work in the autosave, a few times a minute at most,
// after which the window says that the view stopped and offers to try again.
#include <string>

#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

namespace {

// The notice line of a page brought back after its web process ended.
constexpr const char* kRestartNotice = "Die Ansicht wurde nach einem Absturz neu gestartet.";

// A web process that ends again and again is not started for ever.
constexpr int kMaxRestarts = 3;
constexpr gint64 kRestartWindowUs = 60 * G_USEC_PER_SEC;

gint64 restart_window_us() {
#ifdef ZELVO_TEST_SEAMS
  // On a loaded machine a page takes up to a minute to load again: the
  // crash-loop test counts its crashes in a window of its own.
  if (const char* seconds = g_getenv("ZELVO_TEST_RESTART_WINDOW_S"))
    return g_ascii_strtoll(seconds, nullptr, 10) * G_USEC_PER_SEC;
#endif
  return kRestartWindowUs;
}

}  // namespace

void GtkShell::web_process_ended(WebKitWebProcessTerminationReason reason) {
  // The program ends its web process only by closing the window.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const gint64 now = g_get_monotonic_time();
  const gint64 window = restart_window_us();
  std::erase_if(restarts_, [now, window](gint64 at) { return now - at > window; });
  if (static_cast<int>(restarts_.size()) >= kMaxRestarts) {
    g_printerr(
        "zelvo-builder: the page's web process ended %d times within a minute; it is not started again unless the "
        "user asks\n",
        kMaxRestarts + 1);
    restart_pending_ = false;
    crash_view_->show();
    return;
  }
  restarts_.push_back(now);
  // The page finds its work again in the autosave; the notice says why the
  // view began anew.
  restart_pending_ = true;
  start_page();
}

void GtkShell::retry_after_crashes() {
  // The user's own request starts the count afresh: the limit holds per
  // minute of automatic restarts, not for the rest of the run.
  restarts_.clear();
  start_page();
}

void GtkShell::page_loaded() {
  if (autosave_watch_ && page_origin_ == context().origin) autosave_watch_->page_loaded();
  std::string notice;
  if (restart_pending_) notice = kRestartNotice;
  restart_pending_ = false;
  if (!load_notice_.empty()) notice += (notice.empty() ? "" : " ") + load_notice_;
  if (notice.empty() || page_origin_ != context().origin) return;
  // The engine's notice function, with whatever the page itself reported
  // at its start (the restored work, say) kept after it. The document is new,
  // so the notice line holds only what it said since it loaded; on a busy
  // machine the load may finish after that notice has faded, and it is kept
  // all the same.
  const std::string script =
      "(function (notice) { if (typeof window.k !== 'function') return;"
      " var t = document.getElementById('toast');"
      " var said = t ? t.textContent : '';"
      " window.k(said ? notice + ' ' + said : notice, true); })(" +
      Json(notice).dump() + ");";
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace zelvo::shell::gtk
