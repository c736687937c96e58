#include "autosave_watch.hpp"

#include <glib.h>

#include "../reply.hpp"
#include "../storage_probe.hpp"

namespace zelvo::shell::gtk {

namespace {
// How often a folder that refused writes is asked again.
constexpr unsigned kPollMs = 1000;
}  // namespace

AutosaveWatch::AutosaveWatch(WebKitWebView* view, std::string folder) : view_(view), folder_(std::move(folder)) {}

AutosaveWatch::~AutosaveWatch() {
  if (poll_source_) g_source_remove(poll_source_);
}

void AutosaveWatch::check_at_start() {
  check(0);
  writable_at_start_ = writable_;
}

void AutosaveWatch::page_loaded() {
  // A page loaded anew knows nothing yet; one whose folder is fine needs no word.
  if (!writable_ || !writable_at_start_) tell_page();
}

void AutosaveWatch::page_wrote(std::uintmax_t bytes) {
  last_bytes_ = bytes;
  const bool was = writable_;
  check(bytes);
  // Every write that is not kept is told, so the page knows it at the first one.
  if (!writable_ || was != writable_) tell_page();
}

void AutosaveWatch::check(std::uintmax_t bytes) {
  const auto probed = folder_takes_writes(folder_, bytes);
  found(probed.ok(), probed.ok() ? std::string() : probed.error());
}

void AutosaveWatch::found(bool writable, const std::string& reason) {
  if (writable_ && !writable)
    g_printerr("zelvo-builder: the data folder %s takes no writes: %s\n", folder_.c_str(), reason.c_str());
  writable_ = writable;
  if (!writable_ && !poll_source_) poll_source_ = g_timeout_add(kPollMs, &AutosaveWatch::poll, this);
}

int AutosaveWatch::poll(void* data) {
  auto* self = static_cast<AutosaveWatch*>(data);
  self->check(self->last_bytes_);
  if (!self->writable_) return G_SOURCE_CONTINUE;
  self->poll_source_ = 0;
  self->tell_page();
  return G_SOURCE_REMOVE;
}

void AutosaveWatch::tell_page() {
  if (!view_) return;
  const Json detail{{"writable", writable_}, {"refusedAtStart", !writable_at_start_}};
  const std::string script =
      "window.dispatchEvent(new CustomEvent('zelvo-autosave-storage', { detail: " + detail.dump() + " }));";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace zelvo::shell::gtk
