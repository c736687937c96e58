#include "text/utf8.hpp"

#include <gtest/gtest.h>

namespace zelvo::text {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(ToValidUtf8, ValidTextRoundTrips) {
  for (const std::string& s :
       {std::string(), std::string("Zelvo_karte.png"), std::string("/home/jürgen/Größe ß"),
        std::string("Karte 🗺️ 🇩🇪"), std::string("a\0b\0", 4), std::string("\x7F\xC2\x80"),
        std::string("\xF4\x8F\xBF\xBF"),  // U+10FFFF
        std::string("\xEF\xBF\xBD")}) {
    EXPECT_EQ(to_valid_utf8(s), s);
  }
}

TEST(ToValidUtf8, InvalidBytesBecomeReplacementCharacters) {
  const struct {
    std::string in, want;
  } cases[] = {
      {"\xFF", kFffd},
      {"a\x80z", "a" + kFffd + "z"},
      {"\xC3", kFffd},         // truncated at the end
      {"\xC3(", kFffd + "("},  // lead byte without continuation
      {"\xE2\x82", kFffd},     // truncated three-byte form, one subpart
      {"\xE2\x82(", kFffd + "("},
      {"\xC0\xAF", kFffd + kFffd},                          // overlong "/"
      {"\xE0\x80\xAF", kFffd + kFffd + kFffd},              // overlong three-byte form
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // a surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", kFffd + kFffd + kFffd + kFffd + kFffd},
      {std::string("J\xFCrgen\0.png", 11), "J" + kFffd + std::string("rgen\0.png", 9)},  // Latin-1 name
  };
  for (const auto& c : cases) EXPECT_EQ(to_valid_utf8(c.in), c.want) << testing::PrintToString(c.in);
}

}  // namespace
}  // namespace zelvo::text
