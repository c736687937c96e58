// What an export file of the page must pass before anyone is asked where to
// save it: a step of its own, so it can be tried without a dialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include "../main/result.hpp"

namespace zelvo::commands {

// The whole file is held in memory twice (as text and decoded); these bound it.
constexpr std::size_t kMaxExportBase64Bytes = 110'000'000;
constexpr std::size_t kMaxExportBytes = 80'000'000;

// The name rule, the text limit (before decoding, so an oversized text is
// never decoded), the decoding and the content limit, in this order. Gives
// the file's bytes, or the rejection text of the first check that fails.
Result<std::string> checked_export_content(std::string_view filename, std::string_view content_base64);

}  // namespace zelvo::commands
