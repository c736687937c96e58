// Reading a command's arguments. Every argument of the host's commands is a
// text, looked up by its exact key; a missing or mistyped one rejects the
// call before the command does anything else.
#pragma once

#include <string>
#include <string_view>
#include "../main/result.hpp"
#include "reply.hpp"

namespace zelvo::shell {

// The text under `key`, or the rejection naming `key` and `command`, ready
// for the page.
Result<std::string> read_text_arg(std::string_view command, std::string_view key, const Json& args);

// How the argument reader names a JSON value it did not expect.
std::string describe_json_value(const Json& value);

}  // namespace zelvo::shell
