#include "process/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>

#include "pipeline_test_support.hpp"

namespace zelvo::commands {
namespace {

using testing::TempFolder;
using testing::write_file;
using testing::write_script;

ChildOutput ran(const Result<ChildOutput, ChildFailure>& run) {
  if (!run.ok()) {
    ADD_FAILURE() << "the run failed: " << run.error().text;
    return {};
  }
  return run.value();
}

// The failure of a run, or nothing when it ran to its end.
const ChildFailure* failure_of(const Result<ChildOutput, ChildFailure>& run) {
  return run.ok() ? nullptr : &run.error();
}

TEST(ChildProcess, GetsItsOwnArgumentsTheInputAndTheHostsSurroundings) {
  TempFolder dir;
  ::setenv("ZELVO_CHILD_TEST", "vom Host", 1);
  const auto program = write_script(dir / "prog",
                                    "printf '%s|' \"$#\" \"$1\" \"$2\" \"$ZELVO_CHILD_TEST\" \"$(pwd)\"\n"
                                    "cat");
  // An argument is one word of the vector, never a piece of a command line.
  const auto out = ran(run_child(program, {"a b; echo x", "$(id)"}, "Eingabe\n"));
  EXPECT_EQ(out.out, "2|a b; echo x|$(id)|vom Host|" + std::filesystem::current_path().string() + "|Eingabe\n");
  EXPECT_EQ(out.exit_code, 0);
}

TEST(ChildProcess, SeesNoneOfTheHostsOtherDescriptors) {
  TempFolder dir;
  const int stray = ::open("/dev/null", O_RDONLY);  // inheritable on purpose
  ASSERT_GE(stray, 3);
  const auto program =
      write_script(dir / "prog", "test -e /proc/self/fd/" + std::to_string(stray) + " && echo offen || echo zu");
  EXPECT_EQ(ran(run_child(program, {}, "")).out, "zu\n");
  ::close(stray);
}

TEST(ChildProcess, ReportsHowTheChildEnded) {
  TempFolder dir;
  struct Case {
    const char* body;
    std::optional<int> code;
    int signal;
  };
  for (const Case& c : {Case{"exit 0", 0, 0}, Case{"exit 7", 7, 0}, Case{"kill -TERM $$", std::nullopt, SIGTERM}}) {
    const auto out = ran(run_child(write_script(dir / "prog", c.body), {}, ""));
    EXPECT_EQ(out.exit_code, c.code) << c.body;
    EXPECT_EQ(out.signal, c.signal) << c.body;
  }
}

TEST(ChildProcess, DrainsBothStreamsWhileWritingTheInput) {
  // Each stream far beyond what a pipe holds, in both orders, with an input
  // as large: read one after the other, or written before reading, this
  // would stall for ever.
  TempFolder dir;
  const std::string input(3'000'000, 'i');
  for (const char* body :
       {"head -c 3000000 /dev/zero | tr '\\0' e >&2; head -c 3000000 /dev/zero | tr '\\0' o; wc -c",
        "head -c 3000000 /dev/zero | tr '\\0' o; head -c 3000000 /dev/zero | tr '\\0' e >&2; wc -c"}) {
    const auto out = ran(run_child(write_script(dir / "prog", body), {}, input));
    EXPECT_EQ(out.out, std::string(3'000'000, 'o') + "3000000\n") << body;
    EXPECT_EQ(out.err, std::string(3'000'000, 'e')) << body;
  }
}

TEST(ChildProcess, AChildThatTakesNoInputFailsTheWriteWithoutEndingTheHost) {
  // More input than a pipe holds, to a child that ends without reading it:
  // the write fails with the system's text (SIGPIPE must not end us).
  TempFolder dir;
  const auto run = run_child(write_script(dir / "prog", "exec 0<&-; exit 0"), {}, std::string(4'000'000, 'x'));
  const auto* failure = failure_of(run);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->step, ChildFailure::Step::write);
  EXPECT_EQ(failure->text, std::system_category().message(EPIPE));
}

TEST(ChildProcess, AProgramThatCannotStartNamesTheSystemsReason) {
  TempFolder dir;
  write_file(dir / "not-runnable", "#!/bin/sh\necho nie\n", std::filesystem::perms::owner_read);
  write_file(dir / "no-program", "kein Programm", std::filesystem::perms::owner_all);
  std::filesystem::create_directory(dir / "folder");
  const std::vector<std::pair<const char*, int>> cases = {
      {"missing", ENOENT}, {"not-runnable", EACCES}, {"no-program", ENOEXEC}, {"folder", EACCES}};
  for (const auto& [name, error] : cases) {
    const auto run = run_child(dir / name, {}, "");
    const auto* failure = failure_of(run);
    ASSERT_NE(failure, nullptr) << name;
    EXPECT_EQ(failure->step, ChildFailure::Step::start) << name;
    EXPECT_EQ(failure->text, std::system_category().message(error)) << name;
  }
}

}  // namespace
}  // namespace zelvo::commands
