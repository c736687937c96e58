// What the window shows in place of the page once its web process has
// ended too often to be started again on its own: that the view stopped,
// that the work up to the last autosave is kept, and a button to try again.
// Native widgets, since no web process may be left to draw a page.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace zelvo::shell::gtk {

inline constexpr const char* kCrashHeading = "Die Ansicht wurde nach wiederholten Abstürzen angehalten.";
inline constexpr const char* kCrashText =
    "Die Arbeit bis zur letzten automatischen Sicherung bleibt erhalten und ist nach dem Laden wieder da.";
inline constexpr const char* kCrashRetry = "Erneut versuchen";

class CrashView {
 public:
  // Holds `page` (the web view) and the notice; `retry` runs on the button.
  CrashView(GtkWidget* page, std::function<void()> retry);

  // What goes into the window.
  GtkWidget* widget() const { return stack_; }
  void show();
  void hide();

 private:
  GtkWidget* stack_;
  GtkWidget* page_;
  GtkWidget* notice_;
  std::function<void()> retry_;
};

}  // namespace zelvo::shell::gtk
