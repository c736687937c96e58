/*
 * Reports a failed start in a modal GTK message window.
 */
#include "failed_start.hpp"

#include <string>

#include "../../main/startup.hpp"

namespace zelvo::shell::gtk {

void show_failed_start(std::string_view detail, const std::function<void(GtkWidget*, const std::string&)>& shown) {
  // Unlike gtk_init, this returns FALSE without a display instead of ending the program.
  if (!gtk_init_check(nullptr, nullptr)) return;
  const std::string heading(kStartFailed);
  const std::string text(detail);
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", heading.c_str());
  // Passed through "%s", so a percent sign in the reason is not read as a format.
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Zelvo Builder");
  if (shown) shown(dialog, heading + "\n" + text);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace zelvo::shell::gtk
