// The update package while it downloads and waits for its installer: a file
// without a name in the temporary folder, so nothing of it stays behind
// when the download fails or is cancelled, or the program ends meanwhile.
#pragma once

#include <cstddef>
#include <filesystem>

#include "../main/result.hpp"

namespace zelvo::updater {

class PackageFile {
 public:
  static Result<PackageFile> create();
  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&& other) noexcept;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile();

  Result<void> append(const char* data, std::size_t size);
  // Where this process reads it.
  std::filesystem::path path() const;
  // A copy in a new file at `target` that only its owner may read.
  Result<void> copy_to(const std::filesystem::path& target) const;

 private:
  explicit PackageFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace zelvo::updater
