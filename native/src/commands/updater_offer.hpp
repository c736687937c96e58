// The update offer as the page receives it: {"version":…,"notes":…}, compact,
// both members always present and in this order.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::updater {

// `text` as a JSON string literal: the quotation mark and the reverse solidus
// escaped, \b \t \n \f \r for their controls, \u00xx (lower-case hex) for the
// other controls below U+0020; everything else, non-ASCII letters, "/" and
// U+007F included, as its own bytes.
std::string json_string(std::string_view text);

std::string offer_json(std::string_view version, std::string_view notes);

}  // namespace zelvo::updater
