// Handing a verified update package to its installer: the package waits in a
// private temporary folder and is started detached, without a shell, with
// the path of the program it updates as its one argument.
#pragma once

#include <filesystem>
#include <string>

#include "../main/result.hpp"

namespace zelvo::updater {

// A folder only this user can enter, under the system's temporary folder;
// removed on destruction unless released (the installer runs from it).
class PrivateFolder {
 public:
  static Result<PrivateFolder> create();
  PrivateFolder(PrivateFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  ~PrivateFolder();

  const std::filesystem::path& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

// Makes `package` executable for its owner alone and starts it in a session
// of its own, stdio on /dev/null and no descriptor of ours open. Fails with
// the reason in English.
Result<void> start_installer(const std::filesystem::path& package, const std::filesystem::path& program);

}  // namespace zelvo::updater
