#include "file_drops.hpp"

namespace zelvo::shell::gtk {

namespace {

// A drag from outside the program that carries files.
bool taken(GdkDragContext* context) {
  static const GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  bool files = false;
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next) {
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list) files = true;
  }
  return files && gtk_drag_get_source_widget(context) == nullptr;
}

// These run before the web view's own handlers; returning TRUE ends the
// signal there, so the page gets neither the drag nor the drop.
gboolean on_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!taken(context)) return FALSE;
  gdk_drag_status(context, GdkDragAction(0), time);
  return TRUE;
}

gboolean on_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!taken(context)) return FALSE;
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  if (taken(context)) g_signal_stop_emission_by_name(widget, "drag-leave");
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData*, guint, guint, gpointer) {
  if (taken(context)) g_signal_stop_emission_by_name(widget, "drag-data-received");
}

}  // namespace

void take_file_drops(GtkWidget* web_view) {
  g_signal_connect(web_view, "drag-motion", G_CALLBACK(on_motion), nullptr);
  g_signal_connect(web_view, "drag-drop", G_CALLBACK(on_drop), nullptr);
  g_signal_connect(web_view, "drag-leave", G_CALLBACK(on_leave), nullptr);
  g_signal_connect(web_view, "drag-data-received", G_CALLBACK(on_data), nullptr);
}

}  // namespace zelvo::shell::gtk
