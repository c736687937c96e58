#include "viewer_template.hpp"

#include <fstream>
#include <iterator>
#include <optional>

#include "../text/utf8.hpp"

namespace zelvo::commands {

namespace {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::string load_viewer_template(const std::filesystem::path& program_folder) {
  if (!program_folder.empty()) {
    std::error_code ec;
    const auto path = program_folder / "templates" / "viewer.html";
    // A folder of that name opens as a stream on Linux but reads as nothing.
    if (std::filesystem::is_regular_file(path, ec)) {
      if (auto text = read_file(path); text && text::to_valid_utf8(*text) == *text) return std::move(*text);
    }
  }
  return std::string(builtin_viewer_template());
}

}  // namespace zelvo::commands
