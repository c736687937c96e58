/*
 * Shows messages, questions and file pickers as modal GTK dialogs without running a nested main
 * loop. Each request is carried to the main thread, where the dialog is built, reported to the
 * shell and shown; the call does not wait for the user. The answer comes later through the
 * dialog's "response" signal, whose handler destroys the dialog and hands the result on. The
 * blocking pickers are the asynchronous ones with a future on top, so they work only from threads
 * other than the main one.
 */
#include "gtk_dialogs.hpp"

#include <future>

#include "glib_handles.hpp"
#include "gtk_shell.hpp"

namespace zelvo::shell::gtk {

namespace {

// GTK's signal takes a plain function and one pointer, so the handler is moved to the heap and
// deleted with the signal's closure. GLib holds the closure while it is being called, so a handler
// may destroy its own dialog and still use its captures afterwards. Closing the dialog with Escape
// or from the title bar also emits "response", with a code that belongs to no button.
template <typename F>
void on_response(GtkWidget* dialog, F handler) {
  auto* boxed = new F(std::move(handler));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
        (*static_cast<F*>(data))(GTK_WIDGET(d), response);
      }),
      boxed, [](gpointer data, GClosure*) { delete static_cast<F*>(data); }, GConnectFlags(0));
}

// Extensions are given without the dot: "xlsx" becomes the patterns "*.xlsx" and "*.XLSX". With an
// empty list no filter is set and the chooser shows every file.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& ext : f.extensions) {
      // GTK matches patterns case-sensitively; "Liste.XLSX" is a spreadsheet too.
      const GText lower(g_utf8_strdown(ext.c_str(), -1));
      const GText upper(g_utf8_strup(ext.c_str(), -1));
      gtk_file_filter_add_pattern(filter, (std::string("*.") + lower.get()).c_str());
      gtk_file_filter_add_pattern(filter, (std::string("*.") + upper.get()).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the filter
  }
}

// Must be called before the chooser is destroyed, as it reads the selection from the widget. Any
// response but accept gives a default PickedFile. A chosen place without a local path, such as a
// network share, has no filename and is returned as its URI with Kind::not_a_path.
PickedFile picked_from(GtkFileChooser* chooser, gint response) {
  if (response != GTK_RESPONSE_ACCEPT) return {};
  if (GText path{gtk_file_chooser_get_filename(chooser)}) return {PickedFile::Kind::path, path.get()};
  return {PickedFile::Kind::not_a_path, text_of(GText(gtk_file_chooser_get_uri(chooser)))};
}

}  // namespace

// `fn` may run after the caller has returned, so the callers below move their arguments into it
// instead of capturing references.
void GtkDialogs::on_main(std::function<void()> fn) {
  if (shell_.on_main_thread()) {
    fn();
  } else {
    shell_.post_to_main(std::move(fn));
  }
}

void GtkDialogs::show_message_impl(std::string text) {
  on_main([this, text = std::move(text)] {
    // The text goes in as an argument to "%s", so a percent sign in it, as in "50% done", is shown
    // and not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(shell_.window(), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", GTK_RESPONSE_OK);
    gtk_window_set_title(GTK_WINDOW(dialog), shell_.context().product_name.c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    on_response(dialog, [](GtkWidget* d, gint) { gtk_widget_destroy(d); });
    shell_.dialog_shown(dialog, DialogKind::message, text);
    gtk_widget_show(dialog);
  });
}

void GtkDialogs::ask_impl(std::string text, std::function<void(bool)> on_answer) {
  // `mutable` lets the callback be moved on into the response handler; in a const closure
  // std::move would only copy it.
  on_main([this, text = std::move(text), on_answer = std::move(on_answer)]() mutable {
    GtkWidget* dialog = gtk_message_dialog_new(shell_.window(), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Nein", GTK_RESPONSE_NO, "_Ja", GTK_RESPONSE_YES, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    gtk_window_set_title(GTK_WINDOW(dialog), shell_.context().product_name.c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Only the yes button gives true; no, Escape and closing the dialog all give false. The dialog
    // is destroyed before the answer is passed on, so that a callback opening another dialog does
    // not find this one still up.
    on_response(dialog, [on_answer = std::move(on_answer)](GtkWidget* d, gint response) {
      gtk_widget_destroy(d);
      on_answer(response == GTK_RESPONSE_YES);
    });
    shell_.dialog_shown(dialog, DialogKind::question, text);
    gtk_widget_show(dialog);
  });
}

void GtkDialogs::pick_open_file_async_impl(OpenFileOptions options, std::function<void(PickedFile)> done) {
  on_main([this, options = std::move(options), done = std::move(done)]() mutable {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(options.title.empty() ? "Datei öffnen" : options.title.c_str(),
                                                    shell_.window(), GTK_FILE_CHOOSER_ACTION_OPEN, "_Abbrechen",
                                                    GTK_RESPONSE_CANCEL, "_Öffnen", GTK_RESPONSE_ACCEPT, nullptr);
    // Lets the user choose places that have no local path; picked_from() then reports them by URI.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), FALSE);
    add_filters(GTK_FILE_CHOOSER(dialog), options.filters);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    on_response(dialog, [done = std::move(done)](GtkWidget* d, gint response) {
      // The selection is read first, since the chooser is gone after the next line.
      PickedFile picked = picked_from(GTK_FILE_CHOOSER(d), response);
      gtk_widget_destroy(d);
      done(std::move(picked));
    });
    shell_.dialog_shown(dialog, DialogKind::open_file, options.title);
    gtk_widget_show(dialog);
  });
}

void GtkDialogs::pick_save_file_async_impl(SaveFileOptions options, std::function<void(PickedFile)> done) {
  on_main([this, options = std::move(options), done = std::move(done)]() mutable {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(options.title.empty() ? "Datei speichern" : options.title.c_str(),
                                                    shell_.window(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Abbrechen",
                                                    GTK_RESPONSE_CANCEL, "_Speichern", GTK_RESPONSE_ACCEPT, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, FALSE);
    // When the typed name exists, GTK asks about replacing it and sends the accept response only
    // once the user agrees.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, options.filters);
    // Only a save chooser takes a proposed name; the file need not exist.
    if (!options.proposed_name.empty()) gtk_file_chooser_set_current_name(chooser, options.proposed_name.c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    on_response(dialog, [done = std::move(done)](GtkWidget* d, gint response) {
      PickedFile picked = picked_from(GTK_FILE_CHOOSER(d), response);
      gtk_widget_destroy(d);
      done(std::move(picked));
    });
    shell_.dialog_shown(dialog, DialogKind::save_file, options.proposed_name);
    gtk_widget_show(dialog);
  });
}

namespace {

// Waits on the calling thread for a picker that runs on the main thread.
template <typename Start>
PickedFile wait_for_pick(GtkShell& shell, Start start) {
  if (shell.on_main_thread()) {
    // The main thread runs the dialog and cannot also wait for it.
    g_critical("a blocking file dialog was asked for on the main thread");
    return {};
  }
  // std::function needs a callable that can be copied and a promise cannot be, so it is shared.
  // The callback's copy also keeps it alive until the answer is set.
  auto promise = std::make_shared<std::promise<PickedFile>>();
  auto future = promise->get_future();
  start([promise](PickedFile picked) { promise->set_value(std::move(picked)); });
  // Blocks without a time limit until the user has answered the dialog.
  return future.get();
}

}  // namespace

// Capturing `options` by reference is fine here: wait_for_pick() calls the lambda before it
// returns, and the asynchronous picker takes its own copy.
PickedFile GtkDialogs::pick_open_file_impl(const OpenFileOptions& options) {
  return wait_for_pick(
      shell_, [&](std::function<void(PickedFile)> done) { pick_open_file_async_impl(options, std::move(done)); });
}

PickedFile GtkDialogs::pick_save_file_impl(const SaveFileOptions& options) {
  return wait_for_pick(
      shell_, [&](std::function<void(PickedFile)> done) { pick_save_file_async_impl(options, std::move(done)); });
}

}  // namespace zelvo::shell::gtk
