// Lists in the encodings that German spreadsheet programs save: Excel's
// plain "CSV" in Windows-1252, "Unicode-Text" in UTF-16 with its byte order
// mark, each giving the same answer as its "CSV UTF-8" copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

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

// Lists saved by LibreOffice Calc 7.4 in three locales as CSV UTF-8, as
// CSV in Windows-1252 and as tab-separated text, beside the numbers Calc
// holds in each cell.
TEST(Encodings, ListsSavedByLibreOfficeGiveTheNumbersCalcHolds) {
  const std::filesystem::path folder = LIBREOFFICE_FIXTURES;
  std::ifstream file(folder / "libreoffice-sheets.json");
  ASSERT_TRUE(file) << folder;
  const nlohmann::json sheets = nlohmann::json::parse(file).at("sheets");
  for (const char* locale : {"de-DE", "de-AT", "de-CH"}) {
    SCOPED_TRACE(locale);
    const auto& rows = sheets.at(locale);
    // Postal code, territory and value, where the value column holds a
    // date as well: a date is no value, and it is counted.
    std::map<std::pair<std::string, std::string>, double> expected;
    unsigned dates = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::string shown = rows[i][2].at("text");
      if (std::count(shown.begin(), shown.end(), '.') == 2 && shown.find(',') == std::string::npos &&
          shown.size() == 10) {
        ++dates;
        continue;
      }
      expected[{rows[i][0].at("text"), rows[i][1].at("text")}] += rows[i][2].at("value").get<double>();
    }
    const Outcome utf8 = run_pipeline(request_for((folder / (std::string(locale) + ".utf8.csv")).string()));
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    const nlohmann::json answer = nlohmann::json::parse(utf8.out);
    EXPECT_EQ(answer.at("ungelesen"), dates);
    for (const auto& row : answer.at("karte")) {
      const std::pair<std::string, std::string> group{row.at("plz"), row.at("gebiet")};
      if (!expected.count(group)) {
        EXPECT_TRUE(row.at("wert").is_null()) << row.dump();
        continue;
      }
      ASSERT_TRUE(row.at("wert").is_number()) << row.dump();
      EXPECT_DOUBLE_EQ(row.at("wert").get<double>(), expected.at(group)) << row.dump();
    }
    EXPECT_EQ(answer.at("karte").size(), expected.size() + dates);
    for (const char* copy : {".cp1252.csv", ".tsv"}) {
      const Outcome other = run_pipeline(request_for((folder / (std::string(locale) + copy)).string()));
      EXPECT_EQ(other.status, 0) << copy << ": " << other.err;
      EXPECT_EQ(other.out, utf8.out) << copy;
    }
  }
}

}  // namespace
}  // namespace pipeline::testing
