// The window: made around the web view, its commands for the page, and its
// end, which takes WebKit's processes and this run's storage folder with it.
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "glib_handles.hpp"
#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

namespace {

// Runs when the window goes away while the main loop is running. The shell's pointers are cleared
// first, so code that runs after the loop finds no window left to destroy.
void on_destroy(GtkWidget*, gpointer shell) {
  static_cast<GtkShell*>(shell)->window_destroyed();
  gtk_main_quit();
}

Json size_json(int width, int height) { return Json{{"width", width}, {"height", height}}; }

}  // namespace

// The web view comes first because the size request and the crash view below both need it.
void GtkShell::create_window() {
  const auto& ctx = context();
  const auto& w = ctx.window;
  create_web_view();
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, w.title.c_str());
  gtk_window_set_default_size(window_, w.width, w.height);
  // The content area's minimum: GTK derives the window's size hints from it,
  // which the window manager applies when the user drags the border.
  gtk_widget_set_size_request(GTK_WIDGET(web_view_), w.min_width, w.min_height);
  gtk_window_set_resizable(window_, w.resizable);
  gtk_window_set_decorated(window_, w.decorations);
  gtk_window_set_deletable(window_, w.closable);
  gtk_window_set_keep_above(window_, w.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, w.skip_taskbar);
  gtk_window_set_accept_focus(window_, w.focus);
  gtk_window_set_focus_on_map(window_, w.focus);
  if (w.maximized) gtk_window_maximize(window_);
  if (w.fullscreen) gtk_window_fullscreen(window_);
  // Four bytes per pixel: a 32 x 32 icon must hold exactly 4096 bytes, otherwise the window gets
  // none. The cast makes the product a size_t before it can overflow an int. An empty icon would
  // pass the size test as 0 == 0, hence the check of the width.
  if (ctx.icon.rgba.size() == static_cast<std::size_t>(ctx.icon.width) * ctx.icon.height * 4 && ctx.icon.width > 0) {
    // g_bytes_new copies the pixels, so the icon does not depend on the context's buffer.
    const GOwned<GBytes, g_bytes_unref> pixels(g_bytes_new(ctx.icon.rgba.data(), ctx.icon.rgba.size()));
    const GRef<GdkPixbuf> icon(gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, ctx.icon.width,
                                                         ctx.icon.height, ctx.icon.width * 4));
    gtk_window_set_icon(window_, icon.get());
  }
  crash_view_ = std::make_unique<CrashView>(GTK_WIDGET(web_view_), [this] { retry_after_crashes(); });
  gtk_container_add(GTK_CONTAINER(window_), crash_view_->widget());
  // end_web_processes() disconnects this handler by its function and data, so both must stay the
  // same there.
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

// Reached from on_destroy and from end_web_processes(). The null pointers are what later calls
// test to learn that the window is gone.
void GtkShell::window_destroyed() {
  if (autosave_watch_) autosave_watch_->view_gone();
  window_ = nullptr;
  web_view_ = nullptr;
}

// Does nothing unless this run had a folder of its own, so the regular data folder is never
// deleted here. A second call finds the path empty and returns.
void GtkShell::remove_run_data() {
  if (run_data_dir_.empty()) return;
  // WebKit's network process writes the page's storage on its way out and
  // would bring back a folder removed before: the folder goes once the web
  // view, its context and WebKit's processes have ended.
  end_web_processes();
  // With an error code remove_all does not throw; a folder that cannot be removed is left behind.
  std::error_code ec;
  std::filesystem::remove_all(run_data_dir_, ec);
  run_data_dir_.clear();
}

void GtkShell::end_web_processes() {
  if (window_) {
    // Disconnected first, so that destroying the window here does not call gtk_main_quit; the
    // clearing of the pointers is then done by hand.
    g_signal_handlers_disconnect_by_func(window_, reinterpret_cast<gpointer>(on_destroy), this);
    gtk_widget_destroy(GTK_WIDGET(window_));
    window_destroyed();
  }
  g_clear_object(&web_context_);
  g_clear_object(&data_manager_);
  // Bounded: a process that hangs must not keep the program from ending.
  const gint64 until = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
  while (g_get_monotonic_time() < until) {
    // Handles whatever events are pending without blocking, since teardown work may be queued on
    // the main context.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // Reaps at most one ended child per round, whichever part of the program started it. With two
    // ended children, two rounds collect them and the third gets ECHILD, meaning none is left; a
    // result of 0 means some still run.
    if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return;
    g_usleep(10 * 1000);
  }
}

// Returns true exactly when the answer was resolved; on false it is untouched and remains the
// caller's to settle.
bool GtkShell::window_command_impl(std::string_view group, std::string_view command, const Json& args, Answer& answer) {
  if (!window_ || !web_view_) return false;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  // Before the window is realized there is no GdkWindow; the empty state then reports neither
  // minimized nor fullscreen.
  const GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
  if (group == "webview") {
    if (command == "get_all_webviews") {
      answer.resolve(Json::array({context().window.label}));
    } else if (command == "webview_size") {
      answer.resolve(size_json(gtk_widget_get_allocated_width(GTK_WIDGET(web_view_)),
                               gtk_widget_get_allocated_height(GTK_WIDGET(web_view_))));
    } else {
      return false;
    }
    return true;
  }
  if (group != "window") return false;
  if (command == "title") {
    answer.resolve(gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "");
  } else if (command == "inner_size") {
    answer.resolve(size_json(gtk_widget_get_allocated_width(GTK_WIDGET(web_view_)),
                             gtk_widget_get_allocated_height(GTK_WIDGET(web_view_))));
  } else if (command == "outer_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    answer.resolve(size_json(width, height));
  } else if (command == "scale_factor") {
    answer.resolve(gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
  } else if (command == "is_maximized") {
    // The comparison turns GTK's integer gboolean into a bool, so the page gets true or false
    // instead of 1 or 0.
    answer.resolve(gtk_window_is_maximized(window_) != FALSE);
  } else if (command == "is_minimized") {
    answer.resolve((state & GDK_WINDOW_STATE_ICONIFIED) != 0);
  } else if (command == "is_fullscreen") {
    answer.resolve((state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  } else if (command == "is_decorated") {
    answer.resolve(gtk_window_get_decorated(window_) != FALSE);
  } else if (command == "is_resizable") {
    answer.resolve(gtk_window_get_resizable(window_) != FALSE);
  } else if (command == "is_visible") {
    answer.resolve(gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE);
  } else if (command == "is_focused") {
    answer.resolve(gtk_window_is_active(window_) != FALSE);
  } else if (command == "internal_toggle_maximize") {
    // Maximizing is a request to the window manager, so the answer may reach the page before the
    // state has changed.
    if (gtk_window_is_maximized(window_)) {
      gtk_window_unmaximize(window_);
    } else {
      gtk_window_maximize(window_);
    }
    answer.resolve(nullptr);
  } else if (command == "set_title") {
    // Reached only if the capability list ever grants it.
    const auto it = args.find("title");
    if (it == args.end() || !it->is_string()) return false;
    gtk_window_set_title(window_, it->get<std::string>().c_str());
    answer.resolve(nullptr);
  } else {
    return false;
  }
  return true;
}

}  // namespace zelvo::shell::gtk
