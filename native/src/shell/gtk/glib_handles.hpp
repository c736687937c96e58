// Owners for what GLib, GTK and WebKit hand out: each releases its object
// the way the library wants once it goes out of scope, on every path out of
// the code that took it.
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>

namespace zelvo::shell::gtk {

template <auto Release>
struct ReleaseWith {
  template <typename T>
  void operator()(T* object) const {
    Release(object);
  }
};

// A text from g_strdup, g_build_filename and the like (g_free).
using GText = std::unique_ptr<gchar, ReleaseWith<g_free>>;

// One reference to a GObject (g_object_unref): a stream, a response, a value.
template <typename T>
using GRef = std::unique_ptr<T, ReleaseWith<g_object_unref>>;

// Other reference-counted GLib types with a release function of their own
// (GBytes with g_bytes_unref, say).
template <typename T, auto Unref>
using GOwned = std::unique_ptr<T, ReleaseWith<Unref>>;

// The error a GLib call may set through its GError** argument.
class GErrorHolder {
 public:
  GErrorHolder() = default;
  GErrorHolder(const GErrorHolder&) = delete;
  GErrorHolder& operator=(const GErrorHolder&) = delete;
  ~GErrorHolder() { g_clear_error(&error_); }

  GError** out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }
  std::string message() const { return error_ && error_->message ? error_->message : ""; }

 private:
  GError* error_ = nullptr;
};

// An owned text as a std::string; empty for nullptr.
inline std::string text_of(GText text) { return text ? std::string(text.get()) : std::string(); }

}  // namespace zelvo::shell::gtk
