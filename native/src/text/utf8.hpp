// UTF-8 as the host hands text on: system paths, a child's output, request
// URLs and other bytes that must reach the page, or a decision, as valid
// text. One rule for every caller: the maximal ill-formed subparts of
// Unicode's own definition, as browsers decode.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::text {

// `bytes` with every byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and code points above U+10FFFF
// included) replaced by U+FFFD, one per maximal ill-formed subpart. NUL and
// every other valid character stay as they are.
std::string to_valid_utf8(std::string_view bytes);

// Where `bytes` first stop being well-formed UTF-8 (by the same rule), for
// callers that refuse such text instead of repairing it.
struct Utf8Fault {
  std::size_t at;      // byte index of the ill-formed subpart
  std::size_t length;  // its length in bytes
  bool ran_out;        // the bytes ended inside a sequence
};
std::optional<Utf8Fault> first_utf8_fault(std::string_view bytes);

}  // namespace zelvo::text
