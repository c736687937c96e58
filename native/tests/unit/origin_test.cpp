#include "shell/origin.hpp"

#include <gtest/gtest.h>

namespace zelvo::shell {
namespace {

TEST(OriginOf, Table) {
  const struct {
    std::string_view url, want;
  } cases[] = {
      {"zelvo://localhost/index.html", "zelvo://localhost"},
      {"zelvo://localhost", "zelvo://localhost"},
      {"zelvo://localhost?x=1", "zelvo://localhost"},
      {"zelvo://localhost#top", "zelvo://localhost"},
      {"ZELVO://LocalHost/Index.html", "zelvo://localhost"},
      {"zelvo://localhost:8080/", "zelvo://localhost:8080"},
      {"zelvo://localhost.evil.example/", "zelvo://localhost.evil.example"},
      {"zelvo://user@evil.example/", "zelvo://evil.example"},
      {"https://zelvo.de/updates/latest.json", "https://zelvo.de"},
      {"about:blank", ""},
      {"", ""},
      {"://localhost/", ""},
      {"1zelvo://localhost/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(origin_of(c.url), c.want) << c.url;
}

}  // namespace
}  // namespace zelvo::shell
