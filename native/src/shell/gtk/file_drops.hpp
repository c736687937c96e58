// Files dragged onto the window from outside are taken by the shell and
// dropped: the page's own drop handling never sees them. Drags that start
// inside the page keep working.
#pragma once

#include <gtk/gtk.h>

namespace zelvo::shell::gtk {

void take_file_drops(GtkWidget* web_view);

}  // namespace zelvo::shell::gtk
