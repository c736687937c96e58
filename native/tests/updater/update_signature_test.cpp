// minisign verification of update packages: nothing runs that does not
// carry a valid signature by the configured key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/updater_key.hpp"
#include "update_signing.hpp"
#include "updater/manifest.hpp"
#include "updater/minisign.hpp"
#include "updater/updater.hpp"

namespace zelvo::updater {
namespace {

using testing::TestKey;

const std::string kPackage = "#!/bin/sh\necho installed\n";

// Nothing when the check passed, else its reason.
std::optional<std::string> refusal_of(const Result<void>& checked) {
  if (checked.ok()) return std::nullopt;
  return checked.error();
}

std::optional<std::string> check(const std::string& data, const std::string& sig_text, const TestKey& key) {
  auto sig = parse_signature(sig_text);
  if (!sig.ok()) return "parse: " + sig.error();
  auto pk = parse_public_key_setting(key.setting());
  if (!pk) return std::string("no key");
  return refusal_of(verify(data, sig.value(), *pk));
}

TEST(UpdateSignature, ValidInBothFormsAndFromDisk) {
  const auto key = TestKey::make(0x11);
  for (bool prehashed : {true, false}) {
    const auto sig_text = key.signature_file(kPackage, prehashed);
    EXPECT_EQ(check(kPackage, sig_text, key), std::nullopt) << prehashed;

    const auto file = std::filesystem::temp_directory_path() / ("zelvo-sig-test-" + std::to_string(getpid()));
    std::ofstream(file, std::ios::binary) << kPackage;
    auto sig = parse_signature(sig_text);
    auto pk = parse_public_key_setting(key.setting());
    ASSERT_TRUE(sig.ok() && pk);
    EXPECT_EQ(sig.value().prehashed, prehashed);
    EXPECT_EQ(refusal_of(verify_file(file, sig.value(), *pk)), std::nullopt);
    std::ofstream(file, std::ios::binary) << kPackage << " ";
    EXPECT_TRUE(refusal_of(verify_file(file, sig.value(), *pk)).has_value());
    std::filesystem::remove(file);
  }
}

TEST(UpdateSignature, RefusesWhatWasNotSignedByTheKey) {
  const auto key = TestKey::make(0x22);
  const auto other = TestKey::make(0x33);
  auto same_id_other_key = TestKey::make(0x22);

  const std::string bad = "the signature of the update package is not valid";
  const std::string foreign = "the update package is signed with another key than the configured public key";
  const std::string comment = "the trusted comment of the update signature is not valid";

  std::string tampered_comment = key.signature_file(kPackage);
  tampered_comment.replace(tampered_comment.find("file:package"), 12, "file:anders!");

  struct Case {
    const char* what;
    std::string data, sig;
    const TestKey* key;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"tampered package", kPackage + "rm -rf ~\n", key.signature_file(kPackage), &key, bad},
      {"tampered package, legacy form", "x" + kPackage, key.signature_file(kPackage, false), &key, bad},
      {"another key id", kPackage, other.signature_file(kPackage), &key, foreign},
      {"same key id, another key", kPackage, same_id_other_key.signature_file(kPackage), &key, bad},
      {"tampered trusted comment", kPackage, tampered_comment, &key, comment},
      {"empty package signed", "", key.signature_file(""), &key, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.data, c.sig, *c.key), c.expected) << c.what;
}

TEST(UpdateSignature, MalformedSignatureFiles) {
  const auto key = TestKey::make(0x44);
  const auto good = key.signature_file(kPackage);
  auto lines = [&](int drop) {
    std::string out;
    int i = 0;
    for (std::size_t pos = 0; pos < good.size();) {
      auto nl = good.find('\n', pos);
      if (i++ != drop) out += good.substr(pos, nl - pos + 1);
      pos = nl + 1;
    }
    return out;
  };
  std::string unknown_alg = good;
  // The first four Base64 characters carry the algorithm and the key id's
  // first byte.
  unknown_alg.replace(unknown_alg.find("\n" + testing::b64("ED\x44")) + 1, 4, testing::b64("XX\x44"));
  for (const auto& text : {std::string(), std::string("garbage"), lines(0), lines(2), lines(3), unknown_alg}) {
    EXPECT_FALSE(parse_signature(text).ok()) << text;
  }
  EXPECT_EQ(parse_signature(unknown_alg).error(), "the update signature uses an unknown algorithm");
  // Windows line ends are read like plain ones.
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(parse_signature(crlf).ok());
}

// The trusted comment says which package was signed; only the offered
// version for this platform passes, and only when the key signed it.
TEST(UpdateSignature, TheSignedCommentMustNameTheOffer) {
  const auto key = TestKey::make(0x55);
  const auto pk = parse_public_key_setting(key.setting());
  ASSERT_TRUE(pk);
  const std::string offered = package_comment("1.0.15", running_platform());
  EXPECT_EQ(offered, "zelvo-builder 1.0.15 " + std::string(running_platform()));
  auto refusal = [&](const std::string& comment) {
    auto sig = parse_signature(key.signature_file(kPackage, true, comment));
    EXPECT_TRUE(sig.ok()) << comment;
    return refusal_of(refuse_other_package(sig.value(), *pk, "1.0.15"));
  };
  EXPECT_EQ(refusal(offered), std::nullopt);
  for (const std::string& comment :
       {package_comment("1.0.5", running_platform()), package_comment("1.0.15", "windows-x86_64"),
        std::string("zelvo-viewer 1.0.15 ") + std::string(running_platform()), offered + " ",
        std::string("timestamp:1766000000\tfile:package")}) {
    EXPECT_EQ(refusal(comment),
              "the signed update package is \"" + comment + "\", not the offered \"" + offered + "\"");
  }
  // A comment changed after signing is refused as such, before it is compared.
  auto sig = parse_signature(key.signature_file(kPackage, true, package_comment("1.0.5", running_platform())));
  ASSERT_TRUE(sig.ok());
  sig.value().trusted_comment = offered;
  EXPECT_EQ(refusal_of(refuse_other_package(sig.value(), *pk, "1.0.15")),
            "the trusted comment of the update signature is not valid");
}

TEST(UpdateSignature, TheBuiltInKeyIsAMinisignKey) {
  EXPECT_TRUE(parse_public_key_setting(kUpdaterPublicKey).has_value());
  EXPECT_FALSE(parse_public_key_setting("").has_value());
  EXPECT_FALSE(parse_public_key_setting(testing::b64("untrusted comment: x\nnot base64!\n")).has_value());
}

}  // namespace
}  // namespace zelvo::updater
