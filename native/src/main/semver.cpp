/*
 * Turns version text into a SemVer and back, and ranks two of them. The parser cuts from the
 * right: the build part at the first '+', then the pre-release at the first '-', which leaves the
 * three core numbers. The comparison relies on what the parser refuses, above all numeric
 * identifiers with leading zeros, so a SemVer filled in by other means must keep the same rules.
 */
#include "semver.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zelvo {

namespace {

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool numeric_part(std::string_view s, unsigned long long& out) {
  // A lone "0" passes, "01" does not.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  // A number too large for the type makes from_chars report an error, so it is refused and never
  // wraps.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool identifier_ok(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// Keeps empty parts, so "1..2" gives "1", "" and "2", and the callers' checks then refuse the
// empty one. The parts are views into `s` and live no longer than its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  // The build part goes first because it may hold a '-' itself: "1.0.0+a-b" has no pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    const auto build = text.substr(plus + 1);
    for (const auto id : split(build, '.')) {
      if (!identifier_ok(id)) return std::nullopt;
    }
    v.build = std::string(build);
    text = text.substr(0, plus);
  }
  // Only the first '-' separates; "1.0.0-a-b" has the single identifier "a-b".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    for (const auto id : split(text.substr(dash + 1), '.')) {
      if (!identifier_ok(id) || (all_digits(id) && id.size() > 1 && id[0] == '0')) return std::nullopt;
      v.pre_release.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3 || !numeric_part(core[0], v.major) || !numeric_part(core[1], v.minor) ||
      !numeric_part(core[2], v.patch)) {
    return std::nullopt;
  }
  return v;
}

std::string SemVer::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (std::size_t i = 0; i < pre_release.size(); ++i) s += (i == 0 ? "-" : ".") + pre_release[i];
  if (!build.empty()) s += "+" + build;
  return s;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.pre_release.empty() || b.pre_release.empty()) {
    return b.pre_release.size() == 0 && a.pre_release.size() == 0 ? std::strong_ordering::equal
           : a.pre_release.empty()                                ? std::strong_ordering::greater
                                                                  : std::strong_ordering::less;
  }
  const auto n = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& x = a.pre_release[i];
    const auto& y = b.pre_release[i];
    const bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      // "9" against "10" is decided here, 1 digit against 2; as text "9" would rank higher.
      if (auto c = x.size() <=> y.size(); c != 0) return c;  // no leading zeros: longer is larger
      if (auto c = x.compare(y) <=> 0; c != 0) return c;
    } else if (xn != yn) {
      return xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x.compare(y) <=> 0; c != 0) {
      return c;
    }
  }
  // All shared identifiers are equal, so the longer list wins: "rc" ranks below "rc.1".
  return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace zelvo
