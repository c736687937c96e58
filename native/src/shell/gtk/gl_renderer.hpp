// Whether the GL that the web view would paint with is a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast). There the page paints
// faster and with less memory on the CPU.
#pragma once

#include <gdk/gdk.h>

#include <string_view>

namespace zelvo::shell::gtk {

// Mesa's own switches first (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER), else
// what EGL says of `display`, the display the web view paints on: Mesa's
// software device, or, where the driver names no device, the renderer of a
// GL ES context made on it. No usable EGL counts as software: there is no
// GPU to paint with then.
bool gl_is_software(GdkDisplay* display);

// The renderer string names a software rasteriser.
bool is_software_renderer(std::string_view renderer);

}  // namespace zelvo::shell::gtk
