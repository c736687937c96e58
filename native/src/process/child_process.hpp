// Running another program to its end: its own argument vector (never a
// command line through a shell), the host's environment and current folder,
// one text on its standard input, and both of its output streams collected
// whole while it runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
    wait,   // waiting for its end failed
  };
  Step step;
  std::string text;  // the system's own message
};

// Starts `program` with `args` after its own name, writes `input` to its
// standard input and closes it, drains standard output and standard error
// at the same time, so that a child filling one pipe never stalls the
// other, and waits for the child's end. No time limit. Blocking: call it
// from blocking work. A read error on an output pipe throws
// std::system_error. A child that is not waited for (failed write, thrown
// read) is still reaped in the background, so it leaves no zombie behind.
std::variant<ChildOutput, ChildFailure> run_child(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args, std::string_view input);

}  // namespace zelvo::commands
