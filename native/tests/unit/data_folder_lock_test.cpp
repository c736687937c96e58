// The data folder's lock: one program holds it, the next finds it in use,
// and it is free again once the holder has ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "shell/data_folder_lock.hpp"

namespace zelvo::shell {
namespace {

TEST(DataFolderLock, HeldUntilTheHolderEnds) {
  const auto folder = std::filesystem::temp_directory_path() / ("zelvo-lock-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // A child process takes the lock and waits until it is told to end.
  int go[2], taken[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(taken), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char result = take_data_folder(folder.string()) == FolderUse::ours ? 'y' : 'n';
    (void)!write(taken[1], &result, 1);
    char c;
    (void)!read(go[0], &c, 1);
    _exit(0);
  }
  char result = 0;
  ASSERT_EQ(read(taken[0], &result, 1), 1);
  EXPECT_EQ(result, 'y');
  EXPECT_EQ(take_data_folder(folder.string()), FolderUse::in_use);
  EXPECT_EQ(take_data_folder(folder.string()), FolderUse::in_use) << "asking again changes nothing";
  // Killed, not ended cleanly: the kernel still frees the lock.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(take_data_folder(folder.string()), FolderUse::ours);
  EXPECT_EQ(take_data_folder((folder / "missing").string()), FolderUse::unlockable);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zelvo::shell
