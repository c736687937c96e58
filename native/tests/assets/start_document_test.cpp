/*
 * Checks with_policy_element, which puts a meta element with the policy directly behind the
 * opening head tag, or in front of everything when there is no complete one. Whole documents are
 * compared, so the rest of the markup must come through unchanged. A second test covers the
 * escaping of the policy text.
 */
#include "assets/start_document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelvo::assets {
namespace {

const std::string kMeta = R"(<meta http-equiv="Content-Security-Policy" content="default-src 'self'">)";

TEST(StartDocument, PolicyIsTheFirstElementOfTheHead) {
  struct Case {
    const char* what;
    std::string html;
    std::string expected;
  };
  const Case cases[] = {
      {"plain head", "<!doctype html><html><head><title>x</title></head>",
       "<!doctype html><html><head>" + kMeta + "<title>x</title></head>"},
      {"head with attributes, upper case", "<HTML><HEAD lang=\"de\"><script>1</script>",
       "<HTML><HEAD lang=\"de\">" + kMeta + "<script>1</script>"},
      {"a header element is no head", "<body><header>t</header><head></head>",
       "<body><header>t</header><head>" + kMeta + "</head>"},
      {"no head at all: in front of everything", "<p>x</p>", kMeta + "<p>x</p>"},
      {"an unclosed head tag counts as none", "<p><head", kMeta + "<p><head"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(with_policy_element(c.html, "default-src 'self'"), c.expected) << c.what;
  }
}

TEST(StartDocument, PolicyTextCannotLeaveItsAttribute) {
  // A raw double quote would end the content attribute early, so quotes, angle brackets and
  // ampersands must arrive as entities.
  EXPECT_EQ(with_policy_element("<head>", R"(a "b" <c> & d)"),
            R"(<head><meta http-equiv="Content-Security-Policy" content="a &quot;b&quot; &lt;c&gt; &amp; d">)");
}

}  // namespace
}  // namespace zelvo::assets
