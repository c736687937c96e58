// A saved file replaces the old one only when it is whole: the bytes go
// through a temporary file in the target's folder, so a full disk keeps the
// old file and leaves nothing behind.
#include "export/replace_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "export/save_target.hpp"
#include "export_test_env.hpp"

namespace zelvo::commands {
namespace {

using namespace testing_env;
namespace fs = std::filesystem;

// Empty when the write succeeded, else its error text.
std::string error_text(const Result<void>& written) { return written.ok() ? std::string() : written.error(); }

// Sorted, because a directory is read in no fixed order. Hidden files are listed too, so a
// leftover temporary file shows up whatever its name.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t mode_of(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  // Drops the file type bits and keeps the permissions together with the set-id and sticky bits.
  return info.st_mode & 07777;
}

std::string pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  // The values repeat every 251 bytes, which does not divide the usual power-of-two block sizes,
  // so a block that is missing or in the wrong place changes the comparison. Different seeds make
  // old and new content differ from the first byte.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
  return bytes;
}

TEST(ReplaceFile, AnExistingFileGetsTheNewBytesAndKeepsItsMode) {
  TempFolder dir;
  const auto target = dir / "Zelvo_Projekt.json";
  write_file(target, pattern(5000, 'a'), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Shorter than the 5000 old bytes, so leftovers of the old content would be noticed.
  const std::string bytes = pattern(300, 'z');
  EXPECT_EQ(error_text(replace_file(target.string(), bytes)), "");
  EXPECT_EQ(read_file(target), bytes);
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"Zelvo_Projekt.json"});
}

TEST(ReplaceFile, ANewFileGetsTheModeOfAPlainCreate) {
  TempFolder dir;
  const auto plain = dir / "plain";
  // The reference file goes through the process's own umask, so the test holds under any setting:
  // with 022 both files get 0644.
  const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const auto target = dir / "Zelvo_karte.png";
  EXPECT_EQ(error_text(replace_file(target.string(), "png")), "");
  EXPECT_EQ(read_file(target), "png");
  EXPECT_EQ(mode_of(target), mode_of(plain));
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"Zelvo_karte.png", "plain"}));
}

TEST(ReplaceFile, ALinkIsWrittenThroughAndStaysALink) {
  TempFolder dir;
  fs::create_directories(dir / "ablage");
  write_file(dir / "ablage" / "karte.svg", "alt");
  // The link's text is relative and counts from the link's folder, not from the working directory;
  // resolving it wrongly would miss the file.
  fs::create_symlink("ablage/karte.svg", dir / "Zelvo_karte.svg");
  EXPECT_EQ(error_text(replace_file((dir / "Zelvo_karte.svg").string(), "neu")), "");
  EXPECT_TRUE(fs::is_symlink(dir / "Zelvo_karte.svg"));
  EXPECT_EQ(read_file(dir / "ablage" / "karte.svg"), "neu");
  // The folder of the real file is the one to look at for leftovers here, not the link's.
  EXPECT_EQ(names_in(dir / "ablage"), std::vector<std::string>{"karte.svg"});
}

TEST(ReplaceFile, ATargetThatIsNoRegularFileIsWrittenInto) {
  EXPECT_EQ(error_text(replace_file("/dev/null", "weg")), "");
  struct stat info {};
  // Renaming a finished file over the device would leave a regular file in its place, so the test
  // checks that it still is a character device.
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A small file system of its own, mounted for one test and removed after it
// whatever the test's outcome.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& where, const char* size) : where_(where) {
    fs::create_directories(where_);
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, size) == 0;
    // Taken right after mount(), before another call can change errno; it means something only
    // when mounted() is false.
    error_ = errno;
  }
  ~SmallDisk() {
    // Detaching works even while something still holds the disk open.
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same folder a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  int error() const { return error_; }

 private:
  fs::path where_;
  bool mounted_ = false;
  int error_ = 0;
};

TEST(ReplaceFile, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
  TempFolder dir;
  const auto disk = dir / "disk";
  // Declared after the folder and so destroyed before it: the disk is unmounted first, then the
  // folder is removed.
  SmallDisk small(disk, "size=256k");
  if (!small.mounted())
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(small.error()) << "); needs root";
  const auto target = disk / "Zelvo_Projekt.json";
  const std::string old = pattern(150 * 1024, 'o');
  write_file(target, old);
  // Beside the old 150 KiB about 106 KiB are free. 120 KiB would fit only if the old file were
  // given up first, 300 KiB not even on the empty disk; both must fail with the old file intact.
  for (std::size_t size : {std::size_t{120 * 1024}, std::size_t{300 * 1024}}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(error_text(replace_file(target.string(), pattern(size, 'n'))), std::strerror(ENOSPC));
    // Compared inside EXPECT_TRUE so that a failure does not print both contents.
    EXPECT_TRUE(read_file(target) == old) << "the old file changed";
    EXPECT_EQ(names_in(disk), std::vector<std::string>{"Zelvo_Projekt.json"});
  }
  // With room again, the same write goes through.
  const std::string small_bytes = pattern(90 * 1024, 's');
  // 150 and 90 KiB fit together into 256, so old and new file can exist side by side until the
  // exchange. A temporary file left by the failed writes would take that room.
  EXPECT_EQ(error_text(replace_file(target.string(), small_bytes)), "");
  EXPECT_TRUE(read_file(target) == small_bytes);
  EXPECT_EQ(names_in(disk), std::vector<std::string>{"Zelvo_Projekt.json"});
}

TEST(ReplaceFile, AWritableFileInAFolderClosedToNewFilesIsWrittenInto) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to write as another user";
  TempFolder dir;
  const auto folder = dir / "geteilt";
  fs::create_directory(folder);
  const auto target = folder / "Zelvo_Projekt.json";
  write_file(target, "alt");
  // The folder is root's alone; the file belongs to the user who saves.
  const uid_t nobody = 65534;
  // mkdtemp creates the folder with mode 0700, so without this the other user could not even reach
  // the file inside.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chown(target.c_str(), nobody, nobody), 0);
  // Giving up root cannot be undone within a process, so a child does the write and the test goes
  // on as root.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid() the process may no longer change it. Exit code 2
    // marks a failed switch, 1 a failed write; _exit also skips the destructors, which would
    // remove the parent's folder.
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
    ::_exit(replace_file(target.string(), "neu").ok() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(target), "neu");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"Zelvo_Projekt.json"});
}

TEST(ReplaceFile, AFileThatIsAMountPointOfItsOwnIsWrittenInto) {
  TempFolder dir;
  const auto source = dir / "quelle.json";
  const auto target = dir / "Zelvo_Projekt.json";
  write_file(source, "alt");
  write_file(target, "");
  // A rename onto a mount point is refused by the system, so this write can succeed only by
  // writing into the file.
  if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind a file here (" << std::strerror(errno) << "); needs root";
  }
  const std::string error = error_text(replace_file(target.string(), "neu"));
  // Read before unmounting, because afterwards the path shows the empty file underneath again. The
  // checks wait until the mount is gone.
  const std::string seen = read_file(target);
  ::umount2(target.c_str(), MNT_DETACH);
  EXPECT_EQ(error, "");
  EXPECT_EQ(seen, "neu");
  // The bytes arrived in the file behind the mount.
  EXPECT_EQ(read_file(source), "neu");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"Zelvo_Projekt.json", "quelle.json"}));
}

TEST(WriteAndAnswer, AnswersThePathOrTheSystemsTextAlone) {
  TempFolder dir;
  const auto target = dir / "Zelvo_Karte.html";
  const Reply ok = write_and_answer(target.string(), "<html>");
  ASSERT_TRUE(ok.is_ok()) << ok.error();
  EXPECT_EQ(ok.value(), target.string());
  // The missing folder makes the write fail, and the reply holds the system's text without the
  // path.
  const Reply failed = write_and_answer((dir / "fehlt" / "Zelvo_Karte.html").string(), "<html>");
  EXPECT_EQ(failed.error(), std::strerror(ENOENT));
}

}  // namespace
}  // namespace zelvo::commands
