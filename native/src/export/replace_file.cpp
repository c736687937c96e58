#include "replace_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>

#include "../shell/text.hpp"

namespace zelvo::commands {

namespace {

// Fails with the system's error text.
Result<void> write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(shell::system_error_text(errno));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

// Into the file itself, for targets that cannot be replaced by a rename.
Result<void> write_in_place(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(shell::system_error_text(errno));
  Result<void> written = write_all(fd, bytes);
  if (::close(fd) != 0 && errno != EINTR && written.ok()) return fail(shell::system_error_text(errno));
  return written;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names: a symbolic link is followed to the file it points
// at, so that replacing it keeps the link.
std::string final_target(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  ::free(resolved);
  return target;
}

// A fresh file in `folder`, created with mode 0666 so that the umask applies
// as it does to any new file. Sets `name`; a negative result with errno set
// on failure.
int create_temporary(const std::string& folder, std::string& name) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    std::uint64_t bits = random();
    for (int i = 0; i < 10; ++i, bits /= 36) suffix += digits[bits % 36];
    name = folder + "/.zelvo-" + suffix + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

Result<void> replace_file(const std::string& chosen, std::string_view bytes) {
  const std::string path = final_target(chosen);
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return write_in_place(path, bytes);

  const std::string folder = folder_of(path);
  std::string temporary;
  const int fd = create_temporary(folder, temporary);
  // A file the user may write in a folder where they may not create one
  // can only be written into, as it always could.
  if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return write_in_place(path, bytes);
  if (fd < 0) return fail(shell::system_error_text(errno));

  Result<void> written = write_all(fd, bytes);
  if (written.ok() && exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
    written = fail(shell::system_error_text(errno));
  // On disk before it takes the target's place: a full or failing disk shows
  // itself here, while the old file still stands.
  if (written.ok() && ::fsync(fd) != 0) written = fail(shell::system_error_text(errno));
  if (::close(fd) != 0 && errno != EINTR && written.ok()) written = fail(shell::system_error_text(errno));
  if (written.ok() && ::rename(temporary.c_str(), path.c_str()) != 0) {
    // A target that is a mount point of its own (a file bound into the
    // folder) cannot be renamed over; it is written into instead.
    if (errno == EBUSY || errno == EXDEV) {
      ::unlink(temporary.c_str());
      return write_in_place(path, bytes);
    }
    written = fail(shell::system_error_text(errno));
  }
  if (!written.ok()) {
    ::unlink(temporary.c_str());
    return written;
  }
  // The rename itself lasts once the folder is on disk; the file is whole
  // either way, so a failure here is not reported.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace zelvo::commands
