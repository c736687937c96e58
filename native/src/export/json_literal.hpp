// Texts written as JSON string literals by hand, where the exact bytes
// matter (a deliverable's watermark, the update offer).
#pragma once

#include <string>
#include <string_view>

namespace zelvo::commands {

// `text` as a JSON string literal: the quotation mark and the reverse solidus
// escaped, \b \t \n \f \r for their controls, \u00xx (lower-case hex) for the
// other controls below U+0020; everything else, non-ASCII letters, "/" and
// U+007F included, as its own bytes.
std::string json_string_literal(std::string_view text);

}  // namespace zelvo::commands
