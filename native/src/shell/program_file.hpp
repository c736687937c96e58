// Where the running program file lies: the folder beside it holds what the
// program ships with (templates, the pipeline program).
#pragma once

#include <filesystem>
#include <optional>

namespace zelvo::shell {

// The running program file, or nothing when the system does not tell.
std::optional<std::filesystem::path> running_program_file();

}  // namespace zelvo::shell
