/*
 * Tests a folder by writing one real block to it, then compares the file system's free space with
 * what the entry needs; the first failing step ends the check with its error text.
 */
#include "storage_probe.hpp"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "text.hpp"

namespace zelvo::shell {

namespace {

// Enough for the storage's own pages and its journal beside the entry.
constexpr std::uintmax_t kRoomBeyondEntry = 256 * 1024;

}  // namespace

Result<void> folder_takes_writes(const std::string& folder, std::uintmax_t bytes) {
  const std::string probe = folder + "/.zelvo-builder-schreibprobe-" + std::to_string(getpid());
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(system_error_text(errno));
  std::array<char, 4096> block{};
  ssize_t written;
  do {
    written = write(fd, block.data(), block.size());
  } while (written < 0 && errno == EINTR);
  // Saved before close and unlink, which may overwrite errno.
  const int write_error = written < 0 ? errno : 0;
  const bool short_write = written >= 0 && static_cast<std::size_t>(written) < block.size();
  close(fd);
  unlink(probe.c_str());
  if (write_error != 0) return fail(system_error_text(write_error));
  // A short write sets no errno, so the full-disk reason is supplied here.
  if (short_write) return fail(system_error_text(ENOSPC));

  struct statvfs fs {};
  if (statvfs(folder.c_str(), &fs) != 0) return fail(system_error_text(errno));
  const std::uintmax_t free_bytes = static_cast<std::uintmax_t>(fs.f_bavail) * fs.f_frsize;
  // An entry of 1 MiB needs 2 MiB plus 256 KiB, 2359296 bytes, available to unprivileged users.
  if (free_bytes < 2 * bytes + kRoomBeyondEntry) return fail(system_error_text(ENOSPC));
  return {};
}

}  // namespace zelvo::shell
