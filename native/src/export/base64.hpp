// Base64 as RFC 4648 section 4 defines it, read strictly: complete groups of
// four symbols of the standard alphabet, padding only where the last group
// needs it, and zero pad bits (the canonical form of section 3.5). Anything
// else is refused, so one text has exactly one meaning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo::commands {

// The decoded bytes, or nothing when `text` is not canonical Base64. The
// empty text decodes to no bytes.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace zelvo::commands
