// Tells the page whether its autosave is kept. The web view writes the
// page's storage in the background and drops a write that the data folder
// refuses without a word, so the page would believe its work saved. The
// watch checks the folder at the start of every page load and after each
// write the page reports, and while the folder refuses writes, again every
// second until it takes them; the page hears of each finding through a
// "zelvo-autosave-storage" event with {writable, refusedAtStart}.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

namespace zelvo::shell::gtk {

class AutosaveWatch {
 public:
  // `folder`: where the web view keeps the page's storage.
  AutosaveWatch(WebKitWebView* view, std::string folder);
  ~AutosaveWatch();
  AutosaveWatch(const AutosaveWatch&) = delete;
  AutosaveWatch& operator=(const AutosaveWatch&) = delete;

  // Before the first load: whether the page can find its saved work.
  void check_at_start();
  // The page has loaded: it hears how the folder stood at the start.
  void page_loaded();
  // The page wrote its entry of `bytes`.
  void page_wrote(std::uintmax_t bytes);
  // The web view is gone: nothing is told any more.
  void view_gone() { view_ = nullptr; }

 private:
  void check(std::uintmax_t bytes);
  void found(bool writable, const std::string& reason);
  void tell_page();
  static int poll(void* self);

  WebKitWebView* view_;
  std::string folder_;
  bool writable_ = true;
  bool writable_at_start_ = true;
  std::uintmax_t last_bytes_ = 0;
  unsigned poll_source_ = 0;
};

}  // namespace zelvo::shell::gtk
