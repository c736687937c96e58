// Running another program to its end: its own argument vector (never a
// command line through a shell), the host's environment and current folder,
// one text on its standard input, and both of its output streams collected
// whole while it runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../main/result.hpp"

namespace zelvo::commands {

struct ChildOutput {
  std::optional<int> exit_code;  // none when a signal ended the child
  int signal = 0;                // the signal that ended it, else 0
  std::string out;               // every byte of standard output
  std::string err;               // every byte of standard error

  bool succeeded() const { return exit_code == 0; }
};

// Where a run stopped before the child's output was complete.
struct ChildFailure {
  enum class Step {
    start,  // the child could not be started
    write,  // its standard input did not take the whole input
    read,   // its output could not be read to the end
    wait,   // waiting for its end failed
  };
  Step step;
  // The system's own message; for `read`, after the name of the call that
  // failed ("read: ...").
  std::string text;
};

// Starts `program` with `args` after its own name, writes `input` to its
// standard input and closes it, drains standard output and standard error
// at the same time, so that a child filling one pipe never stalls the
// other, and waits for the child's end. No time limit. Blocking: call it
// from blocking work. A child that is not waited for (a failed write or
// read) is still reaped in the background, so it leaves no zombie behind.
Result<ChildOutput, ChildFailure> run_child(const std::filesystem::path& program, const std::vector<std::string>& args,
                                            std::string_view input);

}  // namespace zelvo::commands
