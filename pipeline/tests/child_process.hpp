#pragma once
#include <map>
#include <string>
#include <vector>

namespace pipeline::testing {

struct Outcome {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// What the child's standard output is connected to.
enum class Output {
  Collected,  // read whole into Outcome::out
  Closed,     // a pipe whose reader is gone before the child can write
};

// Runs `argv` with `input` on its standard input and collects both outputs
// whole. `environment` entries replace or add variables of this process's
// environment. The child starts with SIGPIPE at its default, as a shell
// starts it, whatever this process does with the signal.
Outcome run_process(const std::vector<std::string>& argv, const std::string& input,
                    const std::map<std::string, std::string>& environment = {}, Output output = Output::Collected);

}  // namespace pipeline::testing
