// The dialog facility with GTK message dialogs and file choosers. Every
// dialog runs on the main thread; callers elsewhere are posted there.
#pragma once

#include "../dialogs.hpp"

namespace zelvo::shell::gtk {

class GtkShell;

class GtkDialogs final : public DialogFacility {
 public:
  explicit GtkDialogs(GtkShell& shell) : shell_(shell) {}

 protected:
  void show_message_impl(std::string text) override;
  void ask_impl(std::string text, std::function<void(bool)> on_answer) override;
  void pick_open_file_async_impl(OpenFileOptions options, std::function<void(PickedFile)> done) override;
  void pick_save_file_async_impl(SaveFileOptions options, std::function<void(PickedFile)> done) override;
  PickedFile pick_open_file_impl(const OpenFileOptions& options) override;
  PickedFile pick_save_file_impl(const SaveFileOptions& options) override;

 private:
  // Runs `fn` on the main thread: at once when already there.
  void on_main(std::function<void()> fn);

  GtkShell& shell_;
};

}  // namespace zelvo::shell::gtk
