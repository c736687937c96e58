/*
 * Writes a policy into an HTML document as a meta element. It goes to the very start of the head's
 * content because a policy delivered this way does not govern what stands before it.
 */
#include "assets/start_document.hpp"

#include <algorithm>
#include <cctype>

namespace zelvo::assets {
namespace {

// `at` must not exceed the text's size, or the subtraction wraps.
bool starts_with_ci(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin() + at, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// Where the head's content begins: behind `<head>` or `<head ...>`, never
// behind `<header>`; npos when the document has no head tag.
std::size_t head_content_start(std::string_view html) {
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    if (!starts_with_ci(html, at, "<head")) continue;
    const std::size_t after = at + 5;
    if (after >= html.size()) return std::string_view::npos;
    const char next = html[after];
    // The character after the name decides: "<header>" has "e" here and the search goes on. In
    // "<head>" at 0 it is the ">" at 5, giving 6.
    if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) continue;
    const std::size_t close = html.find('>', after);
    return close == std::string_view::npos ? std::string_view::npos : close + 1;
  }
  return std::string_view::npos;
}

// Each source character is replaced once, so the "&" of an added entity is not escaped again.
std::string attribute_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string with_policy_element(std::string_view html, std::string_view policy) {
  const std::string element =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" + attribute_text(policy) + "\">";
  std::size_t at = head_content_start(html);
  // Also taken when the head tag is never closed.
  if (at == std::string_view::npos) at = 0;
  std::string out;
  out.reserve(html.size() + element.size());
  out.append(html.substr(0, at));
  out += element;
  out.append(html.substr(at));
  return out;
}

}  // namespace zelvo::assets
