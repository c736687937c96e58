/*
 * Checks the Base64 decoder from three sides: fixed pairs of text and bytes, round trips through a
 * small encoder written here, and a list of texts that must be refused. The encoder shares no code
 * with the decoder, so an error in one is not hidden by the same error in the other. Refusal shows
 * as an empty result, which is why the tests look at the result before reading the bytes.
 */
#include "export/base64.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelvo::commands {
namespace {

// A plain encoder of our own, to check the decoder against.
std::string encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    // Missing bytes of the last group count as zero, which also keeps the pad bits zero as the
    // canonical form demands.
    for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    // n bytes need n + 1 characters, the rest is "=". For "f", n is 1 and v is 660000 in hex:
    // indexes 25 and 32 give "Zg", then "==" follows.
    for (std::size_t k = 0; k < 4; ++k) out.push_back(k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

TEST(Base64, DecodesCanonicalText) {
  const struct {
    std::string_view text, bytes;
  } cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"},
      {"Zm9vYmE=", "fooba"},
      {"Zm9vYmFy", "foobar"},
      {"+/+/", "\xFB\xFF\xBF"},
      {"AAAA", std::string_view("\0\0\0", 3)},
  };
  for (const auto& c : cases) {
    const auto got = decode_base64(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(*got, c.bytes) << c.text;
  }
}

TEST(Base64, EveryByteValueAndEveryTailLengthRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // The lengths leave remainders 0, 1 and 2 when divided by three, both near zero and near the
  // end; 256 covers every byte value.
  for (std::size_t len : {0u, 1u, 2u, 3u, 254u, 255u, 256u}) {
    const auto part = bytes.substr(0, len);
    const auto got = decode_base64(encode(part));
    ASSERT_TRUE(got) << len;
    EXPECT_EQ(*got, part) << len;
  }
}

TEST(Base64, RefusesAnythingButTheCanonicalForm) {
  const std::string_view cases[] = {
      "Zm9v\n",
      "Zm9v\r\nYmFy",
      "Zm9vYmFy\n",  // line breaks
      "Zm 9v",
      " Zm9v",
      "Zm9v ",  // blanks
      "Zm-v",
      "Zm_v",
      "Zm9v-_==",  // the URL-safe alphabet
      "Zg=",
      "Zg",
      "Zm8",  // missing "="
      "Zg===",
      "Zm8==",
      "Zm9v=",
      "Zm9v==",  // surplus "="
      "Z===",
      "====",
      "=Zg=",
      "Zg=a",
      "Zg==Zg==",
      "Zm8=Zm8=",  // "=" elsewhere
      "Zh==",
      "Zm9=",  // non-zero pad bits
      "data:image/png;base64,Zg==",
      "Zm9v\xC3\xBC",
      "Zm\x80v",
  };
  for (const auto text : cases) EXPECT_FALSE(decode_base64(text)) << testing::PrintToString(std::string(text));
  // Needs an explicit length, since a view made from the literal alone would end at the NUL and
  // test just "Zm".
  EXPECT_FALSE(decode_base64(std::string_view("Zm\0v", 4)));
}

}  // namespace
}  // namespace zelvo::commands
