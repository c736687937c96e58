/*
 * Checks that valid version texts split into their parts, that malformed ones give no value, and
 * that versions rank by semantic versioning.
 */
#include "main/semver.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(ParseSemver, ValidTexts) {
  const struct {
    std::string_view text;
    unsigned long long major, minor, patch;
    // Cut at dots only and kept as texts: `alpha-beta.0` gives `alpha-beta` and `0`.
    std::vector<std::string> pre;
    std::string build;
  } cases[] = {
      {"1.0.14", 1, 0, 14, {}, ""},
      {"0.0.0", 0, 0, 0, {}, ""},
      {"10.20.30", 10, 20, 30, {}, ""},
      {"1.0.0-rc.1", 1, 0, 0, {"rc", "1"}, ""},
      {"1.0.0-alpha-beta.0", 1, 0, 0, {"alpha-beta", "0"}, ""},
      {"1.0.14+build.7", 1, 0, 14, {}, "build.7"},
      {"2.1.3-0.3.7+exp.sha.5114f85", 2, 1, 3, {"0", "3", "7"}, "exp.sha.5114f85"},
  };
  for (const auto& c : cases) {
    auto v = parse_semver(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->major, c.major);
    EXPECT_EQ(v->minor, c.minor);
    EXPECT_EQ(v->patch, c.patch);
    EXPECT_EQ(v->pre_release, c.pre);
    EXPECT_EQ(v->build, c.build);
    // Writing the parts back must give the input again, so nothing was dropped or changed on the
    // way.
    EXPECT_EQ(v->to_string(), c.text);
  }
}

// Leading zeros are refused in the three numbers and in a numeric pre-release part. The last text
// has a major number too large for 64 bits.
TEST(ParseSemver, InvalidTexts) {
  for (std::string_view text :
       {"", "1", "1.0", "1.0.14.2", "01.0.0", "1.00.0", "1.0.014", "v1.0.14", "1.0.14 ", " 1.0.14", "1.0.-1", "1.0.x",
        "1.0.0-", "1.0.0-01", "1.0.0-a..b", "1.0.0+", "1.0.0+a_b", "1..0", "99999999999999999999.0.0"}) {
    EXPECT_FALSE(parse_semver(text)) << '"' << text << '"';
  }
}

TEST(CompareSemver, Precedence) {
  // Each text ranks strictly below the next.
  const std::vector<std::string_view> ordered = {
      "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",
      "1.0.0",       "1.0.9",         "1.0.10",           "1.0.14",     "1.1.0",        "2.0.0",         "10.0.0",
  };
  // Neighbours are compared both ways. Comparing numbers as text would fail at `beta.2` before
  // `beta.11` and at `1.0.9` before `1.0.10`.
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    const auto a = *parse_semver(ordered[i]);
    const auto b = *parse_semver(ordered[i + 1]);
    EXPECT_TRUE(compare(a, b) < 0) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_TRUE(compare(b, a) > 0) << ordered[i + 1] << " > " << ordered[i];
  }
  // Build metadata has no say in the ranking.
  EXPECT_TRUE(compare(*parse_semver("1.0.14+a"), *parse_semver("1.0.14+b")) == 0);
}

}  // namespace
}  // namespace zelvo
