// The UTF-8 copy of lists in other encodings, over texts long enough to be
// cut into pieces for several threads.
#include "text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pipeline {
namespace {

std::string converted(const std::string& text, Encoding encoding) {
  std::string out;
  to_utf8(text, encoding, [&](std::size_t size) {
    out.assign(size, '\0');
    return out.data();
  });
  return out;
}

std::string utf16(const std::u16string& text, bool little, bool mark) {
  std::string out = mark ? (little ? "\xff\xfe" : "\xfe\xff") : "";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    out += little ? low : high;
    out += little ? high : low;
  }
  return out;
}

TEST(ToUtf8, LongTextsInEveryPieceAlike) {
  std::string utf8, windows1252;
  std::u16string units;
  for (int i = 0; i < 40000; ++i) {
    const std::string n = std::to_string(i);
    // Plain ASCII runs and characters beyond it at every offset of a word.
    utf8 += n + ";Gebiet Süd;€ 1.234,56;„Zitat“ – ß\r\n" + std::string(i % 9, 'x') + "Ö\n";
    windows1252 += n +
                   ";Gebiet S\xfc"
                   "d;\x80 1.234,56;\x84Zitat\x93 \x96 \xdf\r\n" +
                   std::string(i % 9, 'x') + "\xd6\n";
    for (const char c : n) units += static_cast<char16_t>(c);
    units += u";Gebiet Süd;€ 1.234,56;„Zitat“ – ß\r\n" + std::u16string(i % 9, u'x') + u"Ö\n";
  }
  // A character beyond the Basic Multilingual Plane: a surrogate pair.
  utf8 += "Team 🚀\n";
  units += u"Team 🚀\n";
  windows1252 += "Team ?\n";
  EXPECT_EQ(converted(windows1252, Encoding::Windows1252), utf8.substr(0, utf8.size() - 10) + "Team ?\n");
  for (const bool little : {true, false})
    for (const bool mark : {true, false})
      EXPECT_EQ(converted(utf16(units, little, mark), little ? Encoding::Utf16Le : Encoding::Utf16Be), utf8)
          << (little ? "little" : "big") << (mark ? " with mark" : "");
}

TEST(ToUtf8, AUnitThatIsNoCharacterBecomesTheReplacementCharacter) {
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD800), u'b', static_cast<char16_t>(0xDC00), u'\n'};
  EXPECT_EQ(converted(utf16(lone, true, true), Encoding::Utf16Le),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd\n");
  // The five bytes Windows-1252 leaves unassigned keep their Latin-1 code points.
  EXPECT_EQ(converted("\x81\x8d\x8f\x90\x9d", Encoding::Windows1252), "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d");
}

TEST(SniffEncoding, ByTheFirstBytes) {
  struct Case {
    std::string start;
    Encoding encoding;
    bool ascii_only;
  };
  for (const Case& c : std::vector<Case>{
           {"PLZ;Wert\n10115;1\n", Encoding::Utf8, true},
           {"PLZ;Gebiet\n80331;München\n", Encoding::Utf8, false},
           {"PLZ;Gebiet\n80331;M\xfcnchen\n", Encoding::Windows1252, false},
           {"\xef\xbb\xbfPLZ\n", Encoding::Utf8, false},
           {"\xff\xfeP\0L\0Z\0", Encoding::Utf16Le, false},
           {"\xfe\xff\0P\0L\0Z", Encoding::Utf16Be, false},
           {std::string("P\0L\0Z\0\t\0", 8), Encoding::Utf16Le, false},
           {std::string("\0P\0L\0Z\0\t", 8), Encoding::Utf16Be, false},
           {std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0", 10), Encoding::Binary, false},
           {std::string("PK\x03\x04\x14\0", 6), Encoding::Binary, false},
           {std::string("\x01\x02\0\0\x05", 5), Encoding::Binary, false},
           // A character cut off at the end of the sample is no fault.
           {"PLZ;Gebiet\n80331;M\xc3", Encoding::Utf8, false},
       }) {
    const SniffedEncoding sniffed = sniff_encoding(c.start);
    EXPECT_EQ(sniffed.encoding, c.encoding) << c.start;
    if (c.encoding == Encoding::Utf8) {
      EXPECT_EQ(sniffed.ascii_only, c.ascii_only) << c.start;
    }
  }
}

}  // namespace
}  // namespace pipeline
