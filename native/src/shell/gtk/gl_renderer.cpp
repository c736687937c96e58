/*
 * Decides whether GL on a given display would paint on the CPU, going from the cheapest evidence
 * to the costliest. Two environment variables can settle it at once; then the EGL device behind
 * the display is asked, and only if that gives no answer is a throwaway GL ES context made to read
 * its renderer string. The helpers expect an EGL display that is already initialised, which the
 * public function sees to. Failures lean one way: without a working EGL or a renderer string, the
 * answer is software.
 */
#include "gl_renderer.hpp"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gdk/gdkx.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace zelvo::shell::gtk {

namespace {

// Only the variable's value is lower-cased, so `values` must be given in lower case: "TRUE"
// matches "true". The whole value has to match, and an unset variable matches nothing.
bool env_is(const char* name, std::initializer_list<std::string_view> values) {
  const char* value = std::getenv(name);
  if (!value) return false;
  std::string v(value);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(values.begin(), values.end(), v) != values.end();
}

// The display comes back uninitialised. A null display or another GDK backend gives
// EGL_NO_DISPLAY, which gl_is_software() takes as software.
EGLDisplay egl_display_of(GdkDisplay* display) {
  if (!display) return EGL_NO_DISPLAY;
  if (GDK_IS_X11_DISPLAY(display)) {
    return eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_KHR, gdk_x11_display_get_xdisplay(display), nullptr);
  }
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    return eglGetPlatformDisplayEXT(EGL_PLATFORM_WAYLAND_KHR, gdk_wayland_display_get_wl_display(display), nullptr);
  }
#endif
  return EGL_NO_DISPLAY;
}

// The GL ES renderer string, or "" when no context can be made.
std::string renderer_of(EGLDisplay egl) {
  const EGLint config_attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                   EGL_NONE};
  const EGLint context_attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  const EGLint surface_attribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // eglChooseConfig also succeeds when no config matches, hence the separate look at `count`. The
  // bound API decides what kind of context eglCreateContext makes.
  if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(egl, config_attribs, &config, 1, &count) || count < 1)
    return "";
  EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, context_attribs);
  if (context == EGL_NO_CONTEXT) return "";
  EGLSurface surface = eglCreatePbufferSurface(egl, config, surface_attribs);
  std::string renderer;
  if (surface != EGL_NO_SURFACE && eglMakeCurrent(egl, surface, surface, context)) {
    // The string belongs to the driver, so it is copied while the context is still current.
    if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = text;
    // EGL puts off destroying a surface or context that is current, so both are let go first.
    eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) eglDestroySurface(egl, surface);
  eglDestroyContext(egl, context);
  return renderer;
}

// Mesa marks its software device; nothing when the driver does not say
// which device the display uses.
std::optional<bool> device_is_software(EGLDisplay egl) {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!client || !std::strstr(client, "EGL_EXT_device_query")) return std::nullopt;
  EGLAttrib device = 0;
  if (!eglQueryDisplayAttribEXT(egl, EGL_DEVICE_EXT, &device) || !device) return std::nullopt;
  const char* extensions = eglQueryDeviceStringEXT(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS);
  if (!extensions) return std::nullopt;
  return std::strstr(extensions, "EGL_MESA_device_software") != nullptr;
}

}  // namespace

// Looks for the name anywhere in the string, since drivers add details: "llvmpipe (LLVM, 256
// bits)" counts. An empty string is what renderer_of() returns on failure and counts too.
bool is_software_renderer(std::string_view renderer) {
  std::string r(renderer);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  if (r.empty()) return true;
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

bool gl_is_software(GdkDisplay* display) {
  if (env_is("LIBGL_ALWAYS_SOFTWARE", {"1", "true", "yes"})) return true;
  if (env_is("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swrast"})) return true;
  const EGLDisplay egl = egl_display_of(display);
  EGLint major = 0, minor = 0;
  if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor)) return true;
  // The device answers at once; making a context to read the renderer
  // string costs ten times as long, so only where the device does not tell.
  bool software;
  // Tests whether there is an answer, not what it is: a device that says "not software" also takes
  // this branch, and no context is made.
  if (const auto device = device_is_software(egl)) {
    software = *device;
  } else {
    software = is_software_renderer(renderer_of(egl));
  }
  eglTerminate(egl);
  return software;
}

}  // namespace zelvo::shell::gtk
