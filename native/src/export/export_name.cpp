#include "export_name.hpp"

#include <array>

#include "../text/utf8.hpp"

namespace zelvo::commands {

namespace {

constexpr std::size_t kMinBytes = 6;
constexpr std::size_t kMaxBytes = 150;
constexpr std::string_view kPrefix = "Zelvo_";
constexpr std::array<std::string_view, 5> kExtensions{"png", "svg", "csv", "json", "xlsx"};

// Expects well-formed UTF-8, in which 0xC2 only ever leads a two-byte
// sequence: the C1 controls U+0080..U+009F are exactly C2 80..C2 9F.
bool has_forbidden_character(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F || b == '/' || b == '\\') return true;
    if (b == 0xC2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

std::string_view export_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool is_export_file_name(std::string_view name) {
  if (name.size() < kMinBytes || name.size() > kMaxBytes) return false;
  if (!name.starts_with(kPrefix)) return false;
  // A name that is no well-formed text has no characters to test; it is no
  // file name the page could have meant.
  if (text::to_valid_utf8(name) != name) return false;
  if (has_forbidden_character(name)) return false;
  const auto ext = export_extension(name);
  for (const auto allowed : kExtensions) {
    if (ext == allowed) return true;
  }
  return false;
}

}  // namespace zelvo::commands
