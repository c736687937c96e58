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

// Runs `argv` with `input` on its standard input and collects both outputs
// whole. `environment` entries replace or add variables of this process's
// environment.
Outcome run_process(const std::vector<std::string>& argv, const std::string& input,
                    const std::map<std::string, std::string>& environment = {});

}  // namespace pipeline::testing
