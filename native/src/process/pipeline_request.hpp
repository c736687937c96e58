// The one request the `pipeline` program reads on its standard input.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::commands {

// {"input":"<path>"} in compact JSON, nothing after the closing brace. The
// path's system bytes become UTF-8 text, each byte that belongs to no valid
// sequence turned into U+FFFD; quotes, backslashes and control characters
// are escaped, every other character is written as itself.
std::string pipeline_request(std::string_view path_bytes);

}  // namespace zelvo::commands
