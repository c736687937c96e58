// Reading the update manifest and deciding whether it offers an update.
#include <gtest/gtest.h>

#include "update_signing.hpp"
#include "updater/manifest.hpp"

namespace zelvo::updater {
namespace {

const std::string kSig = testing::b64("untrusted comment: x\nsig\ntrusted comment: t\nglobal\n");

std::string manifest(const std::string& members) {
  return R"({"version":"1.0.15",)" + members + R"("platforms":{"linux-x86_64":{"url":"https://x/p","signature":")" +
         kSig + R"("}}})";
}

TEST(UpdateManifest, ReadsVersionNotesAndThisPlatformsPackage) {
  auto r = parse_manifest(manifest(R"("notes":"Zelvo Builder 1.0.15 – Neu\n\"Ä\"","pub_date":"2026-12-18T10:00:00Z",)"),
                          "linux-x86_64");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value().version_text, "1.0.15");
  EXPECT_EQ(r.value().notes, "Zelvo Builder 1.0.15 – Neu\n\"Ä\"");
  ASSERT_TRUE(r.value().package.ok()) << r.value().package.error();
  EXPECT_EQ(r.value().package.value().url, "https://x/p");
  EXPECT_EQ(r.value().package.value().signature, "untrusted comment: x\nsig\ntrusted comment: t\nglobal\n");
}

TEST(UpdateManifest, OptionalAndOddMembers) {
  struct Case {
    std::string text, platform;
    std::string error;          // of the manifest itself
    std::string package_error;  // when only the package is missing
    bool has_notes = false;
  };
  const Case cases[] = {
      {manifest(""), "linux-x86_64", "", "", false},
      {manifest(R"("notes":null,)"), "linux-x86_64", "", "", false},
      {manifest(R"("notes":"",)"), "linux-x86_64", "", "", true},
      {manifest(R"("extra":[1,2],)"), "linux-x86_64", "", "", false},
      {manifest(R"("notes":5,)"), "linux-x86_64", "the update manifest's notes are not a text", ""},
      {manifest(""), "linux-aarch64", "", "the update manifest has no package for the platform linux-aarch64"},
      {R"({"version":"1.0.15"})", "linux-x86_64", "", "the update manifest lists no platforms"},
      {R"({"version":"1.0.15","platforms":{"linux-x86_64":{"signature":"eA=="}}})", "linux-x86_64", "",
       "the update manifest gives no package URL for linux-x86_64"},
      {R"({"version":"1.0.15","platforms":{"linux-x86_64":{"url":"https://x"}}})", "linux-x86_64", "",
       "the update manifest gives no signature for linux-x86_64"},
      {R"({"version":"1.0.15","platforms":{"linux-x86_64":{"url":"https://x","signature":"%%"}}})", "linux-x86_64", "",
       "the update manifest's signature for linux-x86_64 is not Base64"},
      {R"({"version":"1.0.15","platforms":{"linux-x86_64":[]}})", "linux-x86_64", "",
       "the update manifest's entry for linux-x86_64 is not an object"},
      {R"({"platforms":{}})", "linux-x86_64", "the update manifest names no version", ""},
      {R"({"version":15})", "linux-x86_64", "the update manifest names no version", ""},
      {R"({"version":"v1.0.15"})", "linux-x86_64", "the update manifest's version `v1.0.15` is no semantic version",
       ""},
      {R"([1])", "linux-x86_64", "the update manifest is not a JSON object", ""},
      {"<html>Not found</html>", "linux-x86_64", "the update manifest is not a JSON object", ""},
      {"", "linux-x86_64", "the update manifest is not a JSON object", ""},
  };
  for (const auto& c : cases) {
    auto r = parse_manifest(c.text, c.platform);
    if (!c.error.empty()) {
      ASSERT_FALSE(r.ok()) << c.text;
      EXPECT_EQ(r.error(), c.error) << c.text;
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    const auto& package = r.value().package;
    EXPECT_EQ(r.value().notes.has_value(), c.has_notes) << c.text;
    EXPECT_EQ(package.ok() ? std::string() : package.error(), c.package_error) << c.text;
    EXPECT_EQ(package.ok(), c.package_error.empty()) << c.text;
  }
}

TEST(UpdateManifest, OnlyAStrictlyNewerVersionIsAnUpdate) {
  const auto running = *parse_semver("1.0.14");
  struct Case {
    const char* offered;
    bool newer;
  };
  const Case cases[] = {{"1.0.15", true},          {"1.1.0", true},   {"2.0.0", true},       {"1.0.14", false},
                        {"1.0.13", false},         {"0.9.99", false}, {"1.0.15-rc.1", true}, {"1.0.14-rc.1", false},
                        {"1.0.14+build.7", false}, {"1.0.100", true}};
  for (const auto& c : cases) {
    auto offered = parse_semver(c.offered);
    ASSERT_TRUE(offered) << c.offered;
    EXPECT_EQ(compare(*offered, running) == std::strong_ordering::greater, c.newer) << c.offered;
  }
}

}  // namespace
}  // namespace zelvo::updater
