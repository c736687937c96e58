/*
 * Keeps a download in a file that exists only through its descriptor, which PackageFile owns and
 * closes. create opens it, append adds chunks at the end, path lets this process read it back, and
 * copy_to writes the content to a named file.
 */
#include "package_file.hpp"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "../shell/text.hpp"

namespace zelvo::updater {

namespace {

const std::string kCannotStore = "cannot store the update package: ";

// Where file systems cannot make a file without a name: one made in a
// private folder and unnamed at once, folder and all.
int unnamed_file_in(const std::filesystem::path& base) {
  std::string folder = (base / "zelvo-update-XXXXXX").string();
  if (!mkdtemp(folder.data())) return -1;
  const std::string file = folder + "/package";
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // unlink and rmdir may overwrite errno, and create still needs the reason why open failed.
  const int error = errno;
  unlink(file.c_str());
  rmdir(folder.c_str());
  errno = error;
  return fd;
}

}  // namespace

Result<PackageFile> PackageFile::create() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // O_TMPFILE takes the folder, not a file name. Any failure leads to the fallback, whose errno is
  // then the one reported.
  int fd = open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) fd = unnamed_file_in(base);
  if (fd < 0) return fail(kCannotStore + shell::system_error_text(errno));
  return PackageFile(fd);
}

// A descriptor of -1 marks an object that owns nothing, so the destructor of the moved-from one
// closes nothing.
PackageFile::PackageFile(PackageFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept {
  // Without this test, moving an object onto itself would close the descriptor and then keep its
  // number.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

PackageFile::~PackageFile() {
  if (fd_ >= 0) close(fd_);
}

Result<void> PackageFile::append(const char* data, std::size_t size) {
  while (size > 0) {
    // write may take only part: if 40000 of 65536 bytes are written, the loop goes on with the
    // remaining 25536.
    const ssize_t w = write(fd_, data, size);
    if (w < 0) {
      if (errno == EINTR) continue;
      return fail(kCannotStore + shell::system_error_text(errno));
    }
    data += w;
    size -= static_cast<std::size_t>(w);
  }
  return {};
}

// Usable only inside this process and while this object holds the descriptor. Opening it on Linux
// gives a separate read position that starts at 0.
std::filesystem::path PackageFile::path() const { return "/proc/self/fd/" + std::to_string(fd_); }

Result<void> PackageFile::copy_to(const std::filesystem::path& target) const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) return fail(kCannotStore + shell::system_error_text(errno));
  // O_EXCL makes an existing target an error instead of overwriting it.
  const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return fail(kCannotStore + shell::system_error_text(errno));
  off_t offset = 0;
  int error = 0;
  while (offset < info.st_size) {
    // With an explicit offset the copy starts at byte 0 and leaves the descriptor's own position
    // at the end, where append writes.
    const ssize_t n = sendfile(out, fd_, &offset, static_cast<std::size_t>(info.st_size - offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 before the full size means the data ended early; errno is not set then, so
      // EIO stands in.
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  // Closed before it runs: an executable still open for writing cannot start.
  if (close(out) != 0 && error == 0) error = errno;
  if (error != 0) return fail(kCannotStore + shell::system_error_text(error));
  return {};
}

}  // namespace zelvo::updater
