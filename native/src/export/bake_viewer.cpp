#include "bake_viewer.hpp"

#include "json_literal.hpp"

namespace zelvo::commands {

namespace {

constexpr std::string_view kClosing = "</";
constexpr std::string_view kClosingEscaped = "<\\/";
// Only ever inside a string of valid JSON, where the escape reads as "<".
constexpr std::string_view kCommentOpener = "<!--";
constexpr std::string_view kCommentOpenerEscaped = "\\u003c!--";

// Neither escape can make or break a match of the other.
std::string script_safe(std::string_view text) {
  return replace_all(replace_all(text, kClosing, kClosingEscaped), kCommentOpener, kCommentOpenerEscaped);
}

}  // namespace

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(text);
  out.reserve(text.size());
  std::size_t at = 0;
  while (true) {
    const std::size_t hit = text.find(from, at);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(at, hit - at));
    out.append(to);
    at = hit + from.size();
  }
  out.append(text.substr(at));
  return out;
}

std::string bake_viewer(std::string_view template_text, std::string_view state_json, std::string_view watermark) {
  const std::string state = script_safe(state_json);
  const std::string literal = script_safe(json_string_literal(watermark));
  return replace_all(replace_all(template_text, kStatePlaceholder, state), kWatermarkPlaceholder, literal);
}

}  // namespace zelvo::commands
