// What the saving commands' tests share: a save dialog that answers as told
// and remembers what it was asked, a command environment around it, and a
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "main/commands.hpp"
#include "shell/dialogs.hpp"
#include "temp_files.hpp"

namespace zelvo::commands::testing_env {

struct ScriptedSaveDialog : shell::DialogFacility {
  shell::PickedFile answer;  // what the user "picks"
  bool fail = false;         // the dialog step throws instead of answering

  int opened() const { return opened_; }
  shell::SaveFileOptions last_options() {
    std::lock_guard lock(mutex_);
    return last_;
  }
  std::thread::id last_thread() {
    std::lock_guard lock(mutex_);
    return thread_;
  }

 protected:
  void show_message_impl(std::string) override {}
  void ask_impl(std::string, std::function<void(bool)> on_answer) override { on_answer(false); }
  void pick_open_file_async_impl(shell::OpenFileOptions, std::function<void(shell::PickedFile)> done) override {
    done({});
  }
  void pick_save_file_async_impl(shell::SaveFileOptions, std::function<void(shell::PickedFile)> done) override {
    done({});
  }
  shell::PickedFile pick_open_file_impl(const shell::OpenFileOptions&) override { return {}; }
  shell::PickedFile pick_save_file_impl(const shell::SaveFileOptions& options) override {
    {
      std::lock_guard lock(mutex_);
      last_ = options;
      thread_ = std::this_thread::get_id();
    }
    ++opened_;
    if (fail) throw std::runtime_error("dialog broke");
    return answer;
  }

 private:
  std::atomic<int> opened_{0};
  std::mutex mutex_;
  shell::SaveFileOptions last_;
  std::thread::id thread_;
};

// Leaked on purpose: its threads are never joined, as in the program.
inline TaskRuntime& shared_runtime() {
  static TaskRuntime* rt = new TaskRuntime(2);
  return *rt;
}

inline TaskEnv env_with(ScriptedSaveDialog& dialog, std::filesystem::path program_folder = {}) {
  return TaskEnv{shell::AppHandle{&dialog, nullptr, std::move(program_folder)}, &shared_runtime()};
}

inline shell::PickedFile picked_path(const std::filesystem::path& p) {
  return {shell::PickedFile::Kind::path, p.string()};
}

using commands::testing::read_file;
using commands::testing::TempFolder;
using commands::testing::write_file;

}  // namespace zelvo::commands::testing_env
