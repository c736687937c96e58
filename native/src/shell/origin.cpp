#include "origin.hpp"

#include <algorithm>
#include <cctype>

namespace zelvo::shell {

std::string origin_of(std::string_view url) {
  // A blob address carries the origin of the page that made it: the page's
  // own downloads ("blob:zelvo://localhost/<id>") belong to the app origin.
  constexpr std::string_view blob = "blob:";
  if (url.size() > blob.size() && std::equal(blob.begin(), blob.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      })) {
    const auto inner = url.substr(blob.size());
    return inner.starts_with("blob:") ? std::string() : origin_of(inner);
  }
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return {};
  for (std::size_t i = 0; i < sep; ++i) {
    const unsigned char c = url[i];
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
  }
  const auto rest = url.substr(sep + 3);
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  // Credentials in front of the host are no part of the origin.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  std::string origin;
  for (std::size_t i = 0; i < sep + 3; ++i)
    origin += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  for (const char c : authority) origin += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

}  // namespace zelvo::shell
