/*
 * Keeps the web view and the crash notice as two children of one GTK stack and switches which of
 * them is visible. The page stays in the stack while the notice covers it, so going back needs no
 * rebuilding.
 */
#include "crash_view.hpp"

#include <string>

namespace zelvo::shell::gtk {

namespace {

// `markup_format` needs exactly one %s; `text` is escaped on its way in, so a "<" or "&" in it
// appears as written.
GtkWidget* label(const char* text, const char* markup_format) {
  GtkWidget* l = gtk_label_new(nullptr);
  char* markup = g_markup_printf_escaped(markup_format, text);
  gtk_label_set_markup(GTK_LABEL(l), markup);
  g_free(markup);
  gtk_label_set_line_wrap(GTK_LABEL(l), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(l), 60);
  gtk_label_set_justify(GTK_LABEL(l), GTK_JUSTIFY_CENTER);
  return l;
}

}  // namespace

CrashView::CrashView(GtkWidget* page, std::function<void()> retry) : page_(page), retry_(std::move(retry)) {
  stack_ = gtk_stack_new();
  gtk_stack_set_transition_type(GTK_STACK(stack_), GTK_STACK_TRANSITION_TYPE_NONE);
  // Shown first, so that the stack starts with the page.
  gtk_widget_show(page_);
  gtk_stack_add_named(GTK_STACK(stack_), page_, "page");

  notice_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 14);
  gtk_widget_set_halign(notice_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(notice_, GTK_ALIGN_CENTER);
  gtk_box_pack_start(GTK_BOX(notice_), label(kCrashHeading, "<span size=\"large\" weight=\"bold\">%s</span>"), FALSE,
                     FALSE, 0);
  gtk_box_pack_start(GTK_BOX(notice_), label(kCrashText, "%s"), FALSE, FALSE, 0);
  GtkWidget* button = gtk_button_new_with_label(kCrashRetry);
  gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
  // The button keeps a bare pointer to this object, which must therefore stay at its address for
  // as long as the button can be clicked.
  g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](CrashView* view) {
                             // The page comes back first, so a `show` called during the retry is
                             // not undone.
                             view->hide();
                             view->retry_();
                           }),
                           this);
  gtk_box_pack_start(GTK_BOX(notice_), button, FALSE, FALSE, 0);
  // A stack switches only to a child that is itself visible.
  gtk_widget_show_all(notice_);
  gtk_stack_add_named(GTK_STACK(stack_), notice_, "crashed");
}

void CrashView::show() { gtk_stack_set_visible_child(GTK_STACK(stack_), notice_); }

void CrashView::hide() { gtk_stack_set_visible_child(GTK_STACK(stack_), page_); }

}  // namespace zelvo::shell::gtk
