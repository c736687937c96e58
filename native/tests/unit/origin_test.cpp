/*
 * Checks how an origin is cut from a URL: scheme and host in lower case with the port kept, while
 * user name, path, query and fragment are dropped.
 */
#include "shell/origin.hpp"

#include <gtest/gtest.h>

namespace zelvo::shell {
namespace {

// An empty result means no origin, as when the scheme is missing or starts with a digit. A blob
// URL has the origin of the address inside it, but one level deep only, so `blob:blob:` gives
// none.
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
      // The page's own downloads, and blobs of other origins.
      {"blob:zelvo://localhost/5c1f0e2a-4a7e-4c43-9d1e-0f0b1c2d3e4f", "zelvo://localhost"},
      {"BLOB:zelvo://localhost/x", "zelvo://localhost"},
      {"blob:https://example.com/x", "https://example.com"},
      {"blob:blob:zelvo://localhost/x", ""},
      {"blob:", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(origin_of(c.url), c.want) << c.url;
}

}  // namespace
}  // namespace zelvo::shell
