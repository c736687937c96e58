/*
 * Checks the probe that tells whether a folder can take a given number of bytes, and that it
 * leaves no file behind.
 */
#include "shell/storage_probe.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/temp_files.hpp"

namespace zelvo::shell {
namespace {

using commands::testing::TempFolder;

TEST(FolderTakesWrites, AWritableFolderPassesAndKeepsNothingOfTheProbe) {
  const TempFolder folder;
  EXPECT_TRUE(folder_takes_writes(folder.path().string(), 1000).ok());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(FolderTakesWrites, FailsWithTheSystemsReason) {
  const TempFolder folder;
  // Even a probe for 0 bytes fails when the folder does not exist.
  const auto missing = folder_takes_writes((folder / "fehlt").string(), 0);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
  // More than any disk holds.
  const auto huge = folder_takes_writes(folder.path().string(), std::uintmax_t(1) << 62);
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error(), "No space left on device");
  // A probe that fails has to clean up after itself just like one that passes.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace zelvo::shell
