// The update offer as the page receives it: {"version":…,"notes":…}, compact,
// both members always present and in this order.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::updater {

std::string offer_json(std::string_view version, std::string_view notes);

}  // namespace zelvo::updater
