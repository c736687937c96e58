// Lists in the encodings that German spreadsheet programs save: Excel's
// plain "CSV" in Windows-1252, "Unicode-Text" in UTF-16 with its byte order
// mark, each giving the same answer as its "CSV UTF-8" copy.
#include <gtest/gtest.h>

#include <string>

#include "program_run.hpp"

namespace pipeline::testing {
namespace {

// A list with umlauts, "ß", the euro sign and German quotation marks, the
// characters in which Windows-1252 differs from Latin-1 among them.
const std::string utf8_list =
    "PLZ;Gebiet;Umsatz;Bemerkung\r\n"
    "80331;München;€ 1.234,56;„Innenstadt“\r\n"
    "80331;München;-€ 200,00;\r\n"
    "10115;Straße Nord;12,5;Zweigstelle – neu\r\n"
    "A-1010;Österreich;7;\r\n";

// The same bytes as Excel's "CSV (Trennzeichen-getrennt)" writes them.
const std::string windows1252_list =
    "PLZ;Gebiet;Umsatz;Bemerkung\r\n"
    "80331;M\xfcnchen;\x80 1.234,56;\x84Innenstadt\x93\r\n"
    "80331;M\xfcnchen;-\x80 200,00;\r\n"
    "10115;Stra\xdf"
    "e Nord;12,5;Zweigstelle \x96 neu\r\n"
    "A-1010;\xd6sterreich;7;\r\n";

// UTF-16 code units, little or big end first, with the byte order mark.
std::string utf16(const std::u16string& text, bool little) {
  std::string out = little ? "\xff\xfe" : "\xfe\xff";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    out += little ? low : high;
    out += little ? high : low;
  }
  return out;
}

// "Unicode-Text" separates its cells by tabs.
const std::u16string unicode_text =
    u"PLZ\tGebiet\tUmsatz\tBemerkung\r\n"
    u"80331\tMünchen\t€ 1.234,56\t„Innenstadt“\r\n"
    u"80331\tMünchen\t-€ 200,00\t\r\n"
    u"10115\tStraße Nord\t12,5\tZweigstelle – neu\r\n"
    u"A-1010\tÖsterreich\t7\t\r\n";

std::string answer_for(const TempDir& dir, const std::string& name, const std::string& bytes) {
  const Outcome outcome = run_pipeline(request_for(dir.write(name, bytes)));
  EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
  return outcome.out;
}

TEST(Encodings, SpreadsheetEncodingsGiveTheRowsOfTheirUtf8Copy) {
  TempDir dir;
  const std::string expected = answer_for(dir, "utf8.csv", utf8_list);
  ASSERT_NE(expected.find("\"gebiet\": \"München\", \"wert\": 1034.56, \"beschreibung\": \"„Innenstadt“\""),
            std::string::npos)
      << expected;
  EXPECT_EQ(answer_for(dir, "ansi.csv", windows1252_list), expected);
  EXPECT_EQ(answer_for(dir, "unicode.txt", utf16(unicode_text, true)), expected);
  EXPECT_EQ(answer_for(dir, "unicode-be.txt", utf16(unicode_text, false)), expected);
  // A byte order mark in front of UTF-8 changes nothing either.
  EXPECT_EQ(answer_for(dir, "bom.csv", "\xef\xbb\xbf" + utf8_list), expected);
}

TEST(Encodings, TheFirstUmlautFarDownDecides) {
  // Plain ASCII for more rows than are looked at first, then Windows-1252.
  std::string ansi = "PLZ;Gebiet;Wert\n", utf8 = ansi;
  for (int i = 0; i < 60000; ++i) {
    ansi += "10115;Nord;1\n";
    utf8 += "10115;Nord;1\n";
  }
  ansi += "80331;M\xfcnchen;2\n";
  utf8 += "80331;München;2\n";
  TempDir dir;
  EXPECT_EQ(answer_for(dir, "spaet.csv", ansi), answer_for(dir, "spaet-utf8.csv", utf8));
}

TEST(Encodings, AListOfTwoEncodingsIsRefusedInGerman) {
  // UTF-8 umlauts at the start, a Windows-1252 one far behind them.
  std::string mixed = "PLZ;Gebiet\n80331;München\n";
  for (int i = 0; i < 60000; ++i) mixed += "10115;Nord\n";
  mixed += "80333;M\xfcnchen\n";
  TempDir dir;
  const Outcome outcome = run_pipeline(request_for(dir.write("gemischt.csv", mixed)));
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("mischt Zeichenkodierungen"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("Error"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace pipeline::testing
