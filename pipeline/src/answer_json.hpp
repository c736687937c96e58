#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map_row.hpp"

namespace pipeline {

// The answer {"karte": [...], "standorte": [], "ungelesen": n} as one line of
// JSON with ", " and ": " between members and items, texts in raw UTF-8, no
// final line break. `ungelesen` counts the list's value cells that are not
// empty and were read as no number, so that the page can say that values
// were left out; 0 when none were.
std::string answer_json(const std::vector<MapRow>& rows, uint64_t unread = 0);

// A JSON string literal; only the quotation mark, the backslash and control
// characters are escaped.
void append_json_string(std::string& out, std::string_view text);

// The shortest JSON number that reads back as the same double; a value that
// is not finite has no JSON number and is written as null.
void append_json_number(std::string& out, double value);

}  // namespace pipeline
