// One run of the `pipeline` program on a chosen file, from its start to
// its answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "../shell/reply.hpp"

namespace zelvo::commands {

// Blocking: starts `program` without arguments, sends it the request for
// `file` (system path bytes), collects both output streams whole and waits
// for its end. Replies with the program's standard output as one JSON
// string, byte for byte, or rejects with the text for what went wrong.
shell::Reply run_pipeline(const std::filesystem::path& program, std::string_view file);

// Why `bytes` are no UTF-8 text: the first ill-formed sequence and where it
// starts; none when they are valid.
std::optional<std::string> describe_invalid_utf8(std::string_view bytes);

}  // namespace zelvo::commands
