// The dialog facility: native message boxes, yes/no questions and file
// pickers. The page reaches the box and the question through its `alert` and
// `confirm`; host commands use the pickers from their blocking work.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelvo::shell {

struct FileFilter {
  std::string name;                     // "PNG-Bild"
  std::vector<std::string> extensions;  // without the dot: {"png"}
};

struct OpenFileOptions {
  std::string title;
  std::vector<FileFilter> filters;
};

struct SaveFileOptions {
  std::string title;
  std::vector<FileFilter> filters;
  std::string proposed_name;
};

// A picker answers with a file-system path, with something that is no local
// path (a remote location, say), or with nothing.
struct PickedFile {
  enum class Kind { cancelled, path, not_a_path };
  Kind kind = Kind::cancelled;
  // The path (system bytes, not necessarily UTF-8), or what was picked.
  std::string text;
};

class DialogFacility {
 public:
  virtual ~DialogFacility() = default;

  // Shows a message box and returns at once. Any thread.
  void show_message(std::string text) { show_message_impl(std::move(text)); }

  // Asks a yes/no question; `on_answer` runs on the main thread once the
  // user has answered (true for yes). Any thread.
  void ask(std::string text, std::function<void(bool)> on_answer) { ask_impl(std::move(text), std::move(on_answer)); }

  // Blocking: waits for the user's choice. Call from blocking work, never
  // from the main thread, which runs the dialog.
  PickedFile pick_open_file(const OpenFileOptions& options) { return pick_open_file_impl(options); }
  PickedFile pick_save_file(const SaveFileOptions& options) { return pick_save_file_impl(options); }

  // The same pickers for callers on the main thread: `done` runs there.
  void pick_open_file_async(OpenFileOptions options, std::function<void(PickedFile)> done) {
    pick_open_file_async_impl(std::move(options), std::move(done));
  }
  void pick_save_file_async(SaveFileOptions options, std::function<void(PickedFile)> done) {
    pick_save_file_async_impl(std::move(options), std::move(done));
  }

 protected:
  virtual void show_message_impl(std::string text) = 0;
  virtual void ask_impl(std::string text, std::function<void(bool)> on_answer) = 0;
  virtual void pick_open_file_async_impl(OpenFileOptions options, std::function<void(PickedFile)> done) = 0;
  virtual void pick_save_file_async_impl(SaveFileOptions options, std::function<void(PickedFile)> done) = 0;
  virtual PickedFile pick_open_file_impl(const OpenFileOptions& options) = 0;
  virtual PickedFile pick_save_file_impl(const SaveFileOptions& options) = 0;
};

}  // namespace zelvo::shell
