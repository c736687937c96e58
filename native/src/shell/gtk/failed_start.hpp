// A failed start seen by the user: the program has no console, so where a
// display can be opened the reason also appears in a message window, which
// the program waits for before it ends.
#pragma once

#include <functional>
#include <string_view>

#include <gtk/gtk.h>

namespace zelvo::shell::gtk {

// Shows "Zelvo Builder konnte nicht starten" with `detail` and returns once
// the user has closed the window; does nothing without a display.
// `shown` sees the window before it waits (the test seams).
void show_failed_start(std::string_view detail, const std::function<void(GtkWidget*, const std::string&)>& shown);

}  // namespace zelvo::shell::gtk
