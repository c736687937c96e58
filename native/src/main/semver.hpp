// Semantic versions ("1.0.14", "2.0.0-rc.1+build.5"), which the updater
// compares with an offered version.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

struct SemVer {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
  std::string build;                     // ignored when comparing

  std::string to_string() const;
};

// Nothing for a text that is not a semantic version: three numbers without
// leading zeros, then optional "-" pre-release and "+" build parts.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence: build metadata plays no part; a pre-release ranks below its
// release; numeric identifiers compare as numbers and below alphanumeric ones.
std::strong_ordering compare(const SemVer& a, const SemVer& b);

}  // namespace zelvo
