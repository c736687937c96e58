#include "installer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "../shell/text.hpp"

extern char** environ;

namespace zelvo::updater {

Result<PrivateFolder> PrivateFolder::create() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "zelvo-update-XXXXXX").string();
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data()))
    return fail("cannot create a temporary folder for the update: " + shell::system_error_text(errno));
  return PrivateFolder(pattern);
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Result<void> start_installer(const std::filesystem::path& package, const std::filesystem::path& program) {
  if (chmod(package.c_str(), S_IRWXU) != 0)
    return fail("cannot make the update installer executable: " + shell::system_error_text(errno));

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // Sockets and files of the window stay with us.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A session of its own: the installer outlives this process and its
  // terminal.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

  std::string exe = package.string();
  std::string arg = program.string();
  std::vector<char*> argv{exe.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), environ);
  // Another thread's child may hold the package's write descriptor for the
  // moment between its fork and its exec.
  for (int tries = 0; rc == ETXTBSY && tries < 20; ++tries) {
    usleep(50 * 1000);
    rc = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return fail("cannot start the update installer: " + shell::system_error_text(rc));
  return {};
}

}  // namespace zelvo::updater
