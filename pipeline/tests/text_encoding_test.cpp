// The UTF-8 copy of lists in other encodings, over texts long enough to be
// cut into stretches for several threads.
#include "text_encoding.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

namespace pipeline {
namespace {

// The text as a file, converted into a second file as the program does, in
// stretches of at least `least` bytes.
std::string converted(const std::string& text, Encoding encoding, std::size_t least = std::size_t{1} << 20) {
  const int in = ::memfd_create("in", MFD_CLOEXEC), out = ::memfd_create("out", MFD_CLOEXEC);
  EXPECT_EQ(::write(in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  copy_as_utf8(in, text.size(), encoding, out, least);
  std::string utf8(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
  EXPECT_EQ(::pread(out, utf8.data(), utf8.size(), 0), static_cast<ssize_t>(utf8.size()));
  ::close(in);
  ::close(out);
  return utf8;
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
  // Two stretches, and as many as there are threads.
  for (const std::size_t least : {std::size_t{1} << 20, std::size_t{4099}}) {
    SCOPED_TRACE(least);
    EXPECT_EQ(converted(windows1252, Encoding::Windows1252, least), utf8.substr(0, utf8.size() - 10) + "Team ?\n");
    for (const bool little : {true, false})
      for (const bool mark : {true, false})
        EXPECT_EQ(converted(utf16(units, little, mark), little ? Encoding::Utf16Le : Encoding::Utf16Be, least), utf8)
            << (little ? "little" : "big") << (mark ? " with mark" : "");
  }
}

TEST(ToUtf8, SurrogatesAndCharactersWhereTheTextIsCut) {
  // ASCII, two- and three-byte characters, surrogate pairs and lone
  // surrogates in a random order, with their UTF-8 form beside them.
  struct Token {
    std::u16string units;
    std::string utf8;
  };
  const Token a{u"a", "a"}, uml{u"ü", "ü"}, euro{u"€", "€"}, pair{u"🚀", "🚀"},
      high{{static_cast<char16_t>(0xDBFF)}, "\xef\xbf\xbd"}, low{{static_cast<char16_t>(0xDC00)}, "\xef\xbf\xbd"};
  const Token* tokens[] = {&a, &a, &a, &uml, &euro, &pair, &pair, &high, &low};
  std::mt19937 random(7);
  std::u16string units;
  std::string expected;
  const Token* previous = nullptr;
  while (units.size() < 50000) {
    const Token* token = tokens[random() % std::size(tokens)];
    // A lone high surrogate before a lone low one would make a pair.
    if (previous == &high && token == &low) continue;
    units += token->units;
    expected += token->utf8;
    previous = token;
  }
  units += high.units;  // the text ends in half a pair
  expected += high.utf8;
  // Units put in front move every cut between the threads' stretches.
  for (const std::size_t shift : {0, 1, 2, 3})
    for (const bool little : {true, false}) {
      const std::string bytes = utf16(std::u16string(shift, u'a') + units, little, true);
      const std::string utf8 = std::string(shift, 'a') + expected;
      const Encoding encoding = little ? Encoding::Utf16Le : Encoding::Utf16Be;
      EXPECT_EQ(converted(bytes, encoding, 64), utf8) << shift << (little ? " little" : " big");
      // An odd last byte is no character.
      EXPECT_EQ(converted(bytes + "x", encoding, 64), utf8) << shift << (little ? " little" : " big");
    }
  // Pairs only, shifted by one unit: every cut between the threads' stretches
  // falls inside a pair in one of the two.
  for (const std::size_t shift : {0, 1}) {
    std::u16string rockets(shift, u'a');
    std::string utf8(shift, 'a');
    for (int i = 0; i < 20000; ++i) {
      rockets += pair.units;
      utf8 += pair.utf8;
    }
    EXPECT_EQ(converted(utf16(rockets, true, false), Encoding::Utf16Le, 64), utf8) << shift;
  }
  // Every byte value of Windows-1252 at every offset, converted alike in
  // stretches of every size and in one.
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(random() % 4 ? random() % 128 : random() % 256);
  const std::string whole = converted(bytes, Encoding::Windows1252);
  EXPECT_GT(whole.size(), bytes.size());
  for (const std::size_t least : {16, 17, 4099})
    EXPECT_EQ(converted(bytes, Encoding::Windows1252, least), whole) << least;
  // Two-byte characters up to the end of each stretch and of a whole page.
  std::string umlauts;
  for (int i = 0; i < 2048; ++i) umlauts += "ü";
  for (const std::size_t least : {16, 1 << 20})
    EXPECT_EQ(converted(std::string(2048, '\xfc'), Encoding::Windows1252, least), umlauts) << least;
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
