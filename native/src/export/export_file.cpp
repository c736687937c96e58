/*
 * Gates an export by its name and Base64 text, and moves the decoded bytes out to the caller.
 */
#include "export_file.hpp"

#include <utility>

#include "base64.hpp"
#include "export_name.hpp"

namespace zelvo::commands {

Result<std::string> checked_export_content(std::string_view filename, std::string_view content_base64) {
  if (!is_export_file_name(filename)) return fail("Ungültiger Export-Dateiname.");
  if (content_base64.size() > kMaxExportBase64Bytes) return fail("Exportdatei ist zu groß.");
  auto bytes = decode_base64(content_base64);
  if (!bytes) return fail("Exportdatei konnte nicht dekodiert werden.");
  // Can still fail after the text limit: 110,000,000 symbols decode to as many as 82,500,000
  // bytes.
  if (bytes->size() > kMaxExportBytes) return fail("Exportdatei ist zu groß.");
  return std::move(*bytes);
}

}  // namespace zelvo::commands
