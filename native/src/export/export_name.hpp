// The export file-name rule: which names the page may ask save_export_file
// to propose. Names and extensions compare byte for byte, case-sensitively.
#pragma once

#include <string_view>

namespace zelvo::commands {

// The text after the last "." of `name`, empty when there is none.
std::string_view export_extension(std::string_view name);

// True when `name` is 6 to 150 UTF-8 bytes, starts with "Zelvo_", holds no
// control character (below U+0020, U+007F to U+009F), no "/" and no "\",
// and ends in ".png", ".svg", ".csv", ".json" or ".xlsx".
bool is_export_file_name(std::string_view name);

}  // namespace zelvo::commands
