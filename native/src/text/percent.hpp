// Percent-encoded text as URLs carry it.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::text {

// The value of one hexadecimal digit, -1 for any other character.
int hex_digit_value(char c);

// `text` with every "%" and two hexadecimal digits replaced by the byte they
// name; a "%" not followed by two such digits stays as it is. The result is
// bytes: callers that hand it on as text repair it (to_valid_utf8).
std::string percent_decode_bytes(std::string_view text);

}  // namespace zelvo::text
