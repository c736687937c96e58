// The shell and its life: built, run until its window closes, and what
// every part of it shares (the window's thread, the failed start's box).
#include "gtk_shell.hpp"

#include <string>
#include <utility>

#include "../bridge_key.hpp"
#include "failed_start.hpp"
#include "gtk_dialogs.hpp"
#ifdef ZELVO_TEST_SEAMS
#include "test_seams.hpp"
#endif

namespace zelvo::shell {

std::unique_ptr<Shell> make_desktop_shell() { return std::make_unique<gtk::GtkShell>(); }

namespace gtk {

namespace {

struct Posted {
  std::function<void()> fn;
};

// Runs once: G_SOURCE_REMOVE drops the source, and GLib then calls delete_posted(), which also
// frees a closure whose source is removed before it ran.
gboolean run_posted(gpointer data) {
  static_cast<Posted*>(data)->fn();
  return G_SOURCE_REMOVE;
}

void delete_posted(gpointer data) { delete static_cast<Posted*>(data); }

}  // namespace

GtkShell::GtkShell()
    : main_thread_(std::this_thread::get_id()),
      reply_parts_([this](std::function<void()> fn) { post_to_main(std::move(fn)); }) {}

// Defined here because the header only declares TestSeams, and its unique_ptr needs the full type
// to delete it.
GtkShell::~GtkShell() = default;

// May be called from any thread. The default priority replaces the lower one usual for idle
// sources, so posted work does not wait behind GTK's redrawing; closures posted one after another
// run in that order.
void GtkShell::post_to_main_impl(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new Posted{std::move(fn)}, delete_posted);
}

std::unique_ptr<DialogFacility> GtkShell::create_dialog_facility_impl() { return std::make_unique<GtkDialogs>(*this); }

Result<void> GtkShell::build_impl() {
  // Set again because the thread that initialises GTK here is the one on_main_thread() must
  // recognise, whichever thread constructed the shell.
  main_thread_ = std::this_thread::get_id();
  // Unlike gtk_init(), this returns FALSE when no display opens instead of ending the program, so
  // the failure can be reported.
  if (!gtk_init_check(nullptr, nullptr)) {
    display_refused_ = true;
    const char* display = gdk_get_display_arg_name();
    if (!display || !*display) display = g_getenv("DISPLAY");
    return fail(std::string("cannot open display: ") + (display && *display ? display : "(none)"));
  }
#ifdef ZELVO_TEST_SEAMS
  // Up before anything else can fail, so that a test sees the failed start's window.
  seams_ = std::make_unique<TestSeams>(*this);
  if (auto started = seams_->start(); !started.ok()) return started;
#endif
  if (auto made = create_web_context(); !made.ok()) return made;
  // The key has to exist before create_content_manager(), which writes it into the injected
  // script.
  auto key = new_bridge_key();
  if (!key.ok()) return fail(key.error());
  bridge_key_ = std::move(key.value());
  content_manager_ = create_content_manager();
#ifdef ZELVO_TEST_SEAMS
  seams_->content_manager_created();
#endif
  return {};
}

Result<void> GtkShell::run_impl() {
  create_window();
  // create_window() returns nothing, so a failure shows only in these two fields.
  if (!window_ || !web_view_) return fail("Das Fenster oder seine Webansicht kann nicht erstellt werden.");
#ifdef ZELVO_TEST_SEAMS
  seams_->window_created();
#endif
  // In private browsing the watch stays null, and the code that uses it elsewhere checks for that.
  // Otherwise it is made before start_page(), so it is there for the first load.
  if (!context().window.private_browsing) {
    autosave_watch_ = std::make_unique<AutosaveWatch>(web_view_, storage_dir_);
    autosave_watch_->check_at_start();
  }
  start_page();
  if (context().window.visible) gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
  // Blocks until the main loop is quit; this run's own data is removed only after that.
  gtk_main();
  remove_run_data();
  return {};
}

void GtkShell::show_failed_start_impl(std::string_view detail) {
  if (display_refused_) return;
  gtk::show_failed_start(
      detail, [this](GtkWidget* dialog, const std::string& text) { dialog_shown(dialog, DialogKind::message, text); });
}

void GtkShell::dialog_shown(GtkWidget* dialog, DialogKind kind, const std::string& text) {
#ifdef ZELVO_TEST_SEAMS
  // Null until build_impl() has opened the display.
  if (seams_) seams_->dialog_shown(dialog, kind, text);
#else
  (void)dialog;
  (void)kind;
  (void)text;
#endif
}

}  // namespace gtk
}  // namespace zelvo::shell
