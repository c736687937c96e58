#include "export_file.hpp"

#include <utility>

#include "base64.hpp"
#include "export_name.hpp"

namespace zelvo::commands {

std::variant<std::string, Reply> checked_export_content(std::string_view filename, std::string_view content_base64) {
  if (!is_export_file_name(filename)) return Reply::fail("Ungültiger Export-Dateiname.");
  if (content_base64.size() > kMaxExportBase64Bytes) return Reply::fail("Exportdatei ist zu groß.");
  auto bytes = decode_base64(content_base64);
  if (!bytes) return Reply::fail("Exportdatei konnte nicht dekodiert werden.");
  if (bytes->size() > kMaxExportBytes) return Reply::fail("Exportdatei ist zu groß.");
  return std::move(*bytes);
}

}  // namespace zelvo::commands
