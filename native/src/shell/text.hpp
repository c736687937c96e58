// Text conversions at the shell's edges: system paths and other bytes the
// page must receive as valid UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::shell {

// `bytes` with every byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and code points above U+10FFFF
// included) replaced by U+FFFD, one per maximal ill-formed subpart. NUL and
// every other valid character stay as they are.
std::string to_valid_utf8(std::string_view bytes);

// The system's text for an error number (errno), as valid UTF-8; safe on
// any thread.
std::string system_error_text(int error);

// Where `bytes` first stop being well-formed UTF-8 (by the same rule), for
// callers that refuse such text instead of repairing it.
struct Utf8Fault {
  std::size_t at;      // byte index of the ill-formed subpart
  std::size_t length;  // its length in bytes
  bool ran_out;        // the bytes ended inside a sequence
};
std::optional<Utf8Fault> first_utf8_fault(std::string_view bytes);

}  // namespace zelvo::shell
