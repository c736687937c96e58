/*
 * Claims the data folder for this process through a lock on a file inside it.
 */
#include "data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zelvo::shell {

namespace {
constexpr const char* kLockName = "zelvo-builder.lock";
}

FolderUse take_data_folder(const std::string& folder) {
  const std::string file = folder + "/" + kLockName;
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return FolderUse::unlockable;
  int rc;
  do {
    // LOCK_NB fails at once with EWOULDBLOCK when another holder exists, instead of waiting for
    // it.
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return FolderUse::ours;  // the descriptor stays open: the lock lives with the process
  // Saved first, because `close` may change errno.
  const int error = errno;
  close(fd);
  return error == EWOULDBLOCK ? FolderUse::in_use : FolderUse::unlockable;
}

}  // namespace zelvo::shell
