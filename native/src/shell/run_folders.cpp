#include "run_folders.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "text.hpp"

namespace zelvo::shell {

namespace {

constexpr std::string_view kPrefix = "zelvo-builder-";
constexpr std::size_t kRandomChars = 6;  // what mkdtemp puts for XXXXXX
constexpr const char* kLockName = "run.lock";

std::filesystem::path temp_base() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : base;
}

bool is_run_folder_name(std::string_view name) {
  if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + kRandomChars) return false;
  for (const char c : name.substr(kPrefix.size())) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

bool try_lock(int fd) {
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool same_file(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

Result<std::string> make_run_folder() {
  // A start that removes abandoned folders at this moment may take the lock
  // of a folder made here before this process has locked it: that folder
  // goes, and another one is made.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string folder = (temp_base() / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700.
    if (!mkdtemp(folder.data())) return fail(system_error_text(errno));
    const std::string lock = folder + "/" + kLockName;
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    // The descriptor stays open: the lock lives as long as the process.
    if (try_lock(fd) && same_file(fd, lock)) return folder;
    close(fd);
  }
  return fail("another start kept removing the new folder");
}

void remove_abandoned_run_folders() {
  const auto base = temp_base();
  DIR* dir = opendir(base.c_str());
  if (!dir) return;
  const uid_t me = getuid();
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!is_run_folder_name(name)) continue;
    const int folder = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) continue;
    struct stat info {};
    const int lock = fstat(folder, &info) == 0 && info.st_uid == me
                         ? openat(folder, kLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC)
                         : -1;
    close(folder);
    if (lock < 0) continue;
    // Held while the folder goes, so that a program that made it a moment
    // ago and locks it only now finds its lock file gone and makes another.
    if (try_lock(lock)) {
      std::error_code ec;
      std::filesystem::remove_all(base / entry->d_name, ec);
    }
    close(lock);
  }
  closedir(dir);
}

}  // namespace zelvo::shell
