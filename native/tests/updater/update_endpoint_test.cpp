// Which endpoint an updater talks to: the built-in one, or ZELVO_UPDATE_URL
// read the way a browser reads an absolute URL.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assets/updater_key.hpp"
#include "updater/updater.hpp"
#include "updater/url.hpp"

namespace zelvo::updater {
namespace {

constexpr const char* kBuiltIn = "https://updates.zelvo.de/updates/latest.json";

BuildInput input_with(std::optional<std::string> env, bool loopback = false) {
  BuildInput in;
  in.endpoints = {kBuiltIn};
  in.pubkey = std::string(kUpdaterPublicKey);
  in.running_version = "1.0.14";
  in.env_url = std::move(env);
  in.allow_loopback_http = loopback;
  return in;
}

// The endpoint, or the failure text prefixed by "!".
std::string outcome(std::optional<std::string> env, bool loopback = false) {
  auto built = build_updater(input_with(std::move(env), loopback));
  if (!built.ok()) return "!" + built.error();
  return built.value().endpoint();
}

TEST(UpdateEndpoint, UnsetBlankOrNoUnicodeKeepsTheBuiltInOne) {
  for (const auto& env : {std::optional<std::string>(), std::optional<std::string>(""),
                          std::optional<std::string>("   "), std::optional<std::string>(" \t\r\n "),
                          std::optional<std::string>("\u3000\u00a0"), std::optional<std::string>("\xff\xfe")}) {
    EXPECT_EQ(outcome(env), kBuiltIn) << (env ? *env : "(unset)");
  }
}

TEST(UpdateEndpoint, ValuesAndTheirOutcome) {
  const std::string https = "!" + std::string(kHttpsRequired);
  struct Case {
    std::string env, expected;
  };
  const Case cases[] = {
      {"https://example.com/updates/latest.json", "https://example.com/updates/latest.json"},
      {"  https://example.com/u.json \t\n", "https://example.com/u.json"},
      {"HTTPS://Example.COM:443/u.json", "https://example.com/u.json"},
      {"https://example.com:8443", "https://example.com:8443/"},
      {"https:\\\\example.com\\a\\b.json?x=1 2#frag", "https://example.com/a/b.json?x=1%202"},
      // International domain names: mapped (case, width, full stops) and
      // written in their "xn--" form, whatever the script.
      {"https://bücher.example/latest.json", "https://xn--bcher-kva.example/latest.json"},
      {"https://MÜNCHEN.de/u.json", "https://xn--mnchen-3ya.de/u.json"},
      {"https://faß.de/u.json", "https://xn--fa-hia.de/u.json"},
      {"https://ПРИМЕР.рф/u.json", "https://xn--e1afmkfd.xn--p1ai/u.json"},
      {"https://例え。テスト/u.json", "https://xn--r8jz45g.xn--zckzah/u.json"},
      {"https://Ｅｘａｍｐｌｅ.com/u.json", "https://example.com/u.json"},
      {"https://ex%41mple.com/u.json", "https://example.com/u.json"},
      {"https://a\u202eb.de/u.json", "!ZELVO_UPDATE_URL: invalid international domain name"},
      {"https://0x7f.1/u.json", "https://127.0.0.1/u.json"},
      {"https://[::1]:9/u", "https://[::1]:9/u"},
      // Read as a browser reads them, whatever libcurl would take.
      {"https:example.com/u.json", "https://example.com/u.json"},
      {"https://evil.example\\@example.com/u.json", "https://evil.example/@example.com/u.json"},
      {"https://user:pa ss@example.com/u.json", "https://user:pa%20ss@example.com/u.json"},
      {"https://example.com/a\"b<c>`{}/ä\x01?q=\"<>'`ö",
       "https://example.com/a%22b%3Cc%3E%60%7B%7D/%C3%A4%01?q=%22%3C%3E%27`%C3%B6"},
      {"https://example.com/a/../u.json", "https://example.com/u.json"},
      {"https://[0:0::1]/u", "https://[::1]/u"},
      {"https://[fe80::1%25eth0]/u", "!ZELVO_UPDATE_URL: invalid IPv6 address"},
      {"https://09/u", "!ZELVO_UPDATE_URL: invalid IPv4 address"},
      {"https://exa\x01mple.com/", "!ZELVO_UPDATE_URL: invalid domain character"},
      {"\u00a0https://example.com/u.json", "!ZELVO_UPDATE_URL: relative URL without a base"},
      {"updates", "!ZELVO_UPDATE_URL: relative URL without a base"},
      {"/updates/latest.json", "!ZELVO_UPDATE_URL: relative URL without a base"},
      {"https://", "!ZELVO_UPDATE_URL: empty host"},
      {"https://user@/x", "!ZELVO_UPDATE_URL: empty host"},
      {"https://example.com:99999/", "!ZELVO_UPDATE_URL: invalid port number"},
      {"https://example.com:8a/", "!ZELVO_UPDATE_URL: invalid port number"},
      {"https://1.2.3.256/", "!ZELVO_UPDATE_URL: invalid IPv4 address"},
      {"https://[1::2::3]/", "!ZELVO_UPDATE_URL: invalid IPv6 address"},
      {"https://exa mple.com/", "!ZELVO_UPDATE_URL: invalid domain character"},
      {"https://exa%25mple.com/", "!ZELVO_UPDATE_URL: invalid domain character"},
      {"http://example.com/latest.json", https},
      {"ftp://example.com/latest.json", https},
      {"file:///tmp/latest.json", https},
      {"mailto:updates@example.com", https},
      // Plain HTTP to this machine only where the test build asks for it.
      {"http://127.0.0.1:8080/latest.json", https},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.env), c.expected) << c.env;
}

TEST(UpdateEndpoint, TestBuildsMayUsePlainHttpOnTheLoopbackOnly) {
  EXPECT_EQ(outcome("http://127.0.0.1:8080/latest.json", true), "http://127.0.0.1:8080/latest.json");
  EXPECT_EQ(outcome("http://localhost:8080/x", true), "http://localhost:8080/x");
  EXPECT_EQ(outcome("http://[::1]/x", true), "http://[::1]/x");
  EXPECT_EQ(outcome("http://example.com/x", true), "!" + std::string(kHttpsRequired));
  EXPECT_EQ(outcome("http://127.0.0.1.example.com/x", true), "!" + std::string(kHttpsRequired));
}

TEST(UpdateEndpoint, AnUnusableKeyOrVersionFailsTheBuild) {
  auto in = input_with(std::nullopt);
  in.pubkey = "bm90IGEga2V5";
  auto built = build_updater(in);
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "the configured public key is not a minisign public key");
  in = input_with(std::nullopt);
  in.running_version = "1.0";
  EXPECT_FALSE(build_updater(in).ok());
}

TEST(UpdateEndpoint, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trim_unicode_space("\u2003\u00a0 x y\u2028\u3000"), "x y");
  EXPECT_EQ(trim_unicode_space("\u200b"), "\u200b");  // zero width space is no White_Space
  EXPECT_EQ(trim_unicode_space(""), "");
}

}  // namespace
}  // namespace zelvo::updater
