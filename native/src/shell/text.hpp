// Text conversions at the shell's edges: system paths and other bytes the
// page must receive as valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::shell {

// `bytes` with every byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and code points above U+10FFFF
// included) replaced by U+FFFD, one per maximal ill-formed subpart. NUL and
// every other valid character stay as they are.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace zelvo::shell
