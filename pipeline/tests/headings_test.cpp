/*
 * Checks how a table's headings become SQL column expressions. build_heading_map merges headings
 * that are equal in lower case, col picks an entry by a ranked list of substrings,
 * quote_identifier makes the written heading usable in SQL, and find_columns combines these into
 * one expression per answer field. The lower-casing function is passed in, so the tests run
 * without a database.
 */
#include "headings.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pipeline {
namespace {

// ASCII lower-casing is enough for these headings; the program itself uses
// DuckDB's Unicode lower-casing.
std::string ascii_lower(const std::string& s) {
  std::string out = s;
  // The lambda takes unsigned char because tolower is undefined for negative values, which the
  // bytes of an umlaut can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

HeadingMap map_of(const std::vector<std::string>& headings) {
  std::vector<ReportedColumn> columns;
  // Only the heading text is given; the column's type flag keeps its default, as the tests using
  // this helper don't look at it.
  for (const auto& h : headings) columns.push_back({h});
  return build_heading_map(columns, ascii_lower);
}

TEST(HeadingMap, HeadingsThatLowerCaseAlikeShareTheFirstPlace) {
  // Three of the four headings fall together: the entry keeps the position of "PLZ" but the
  // spelling of "Plz".
  const HeadingMap map = map_of({"PLZ", "Wert", "plz", "Plz"});
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].lower, "plz");
  EXPECT_EQ(map[0].written, "Plz");  // the last written form
  EXPECT_EQ(map[1].lower, "wert");
  EXPECT_EQ(map[1].written, "Wert");
}

TEST(HeadingMap, KeepsTheTypeOfTheWrittenForm) {
  // "PLZ" is not floating but "plz" is, and the merged entry must take the flag along with the
  // later spelling, or the two would describe different columns.
  const HeadingMap map = build_heading_map({{"PLZ", false}, {"plz", true}, {"Wert", true}}, ascii_lower);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_TRUE(map[0].floating);
  EXPECT_TRUE(map[1].floating);
}

TEST(QuoteIdentifier, DoublesEveryQuote) {
  struct Case {
    std::string heading, quoted;
  };
  // A lone quote becomes four: the doubled quote inside the two that delimit the identifier. The
  // doubling also keeps the text after x" within the name instead of letting it become SQL.
  for (const Case& c : std::vector<Case>{{"PLZ", "\"PLZ\""},
                                         {"", "\"\""},
                                         {"a\"b", "\"a\"\"b\""},
                                         {"\"", "\"\"\"\""},
                                         {"x\" OR 1=1 --", "\"x\"\" OR 1=1 --\""},
                                         {"Größe €", "\"Größe €\""}}) {
    EXPECT_EQ(quote_identifier(c.heading), c.quoted) << c.heading;
  }
}

TEST(Col, CandidateOrderBeforeColumnOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> headings;
    std::initializer_list<std::string_view> candidates;
    std::string expected;
  };
  // An array, not a vector: the candidates' lists live as long as the array
  // does, while a vector would keep copies of lists whose elements are gone.
  const Case cases[] = {
      {"Umsatz then Wert", {"Umsatz", "Wert"}, {"wert", "umsatz", "anzahl"}, "\"Wert\""},
      {"Umsatz alone", {"PLZ", "Umsatz"}, {"wert", "umsatz", "anzahl"}, "\"Umsatz\""},
      {"Postleitzahl then PLZ-Bereich", {"Postleitzahl", "PLZ-Bereich"}, {"plz", "postleit"}, "\"PLZ-Bereich\""},
      {"Postleitzahl alone", {"Ort", "Postleitzahl"}, {"plz", "postleit"}, "\"Postleitzahl\""},
      {"first heading of one candidate", {"Gebietswert", "Wert"}, {"wert"}, "\"Gebietswert\""},
      {"substring anywhere", {"Kunden-PLZ (neu)"}, {"plz"}, "\"Kunden-PLZ (neu)\""},
      {"no heading fits", {"Ort", "Name"}, {"plz", "postleit"}, "NULL"},
      {"no headings", {}, {"plz"}, "NULL"},
      {"shared entry written as the last", {"PLZ", "plz"}, {"plz"}, "\"plz\""},
  };
  for (const Case& c : cases) {
    const HeadingMap map = map_of(c.headings);
    // Candidates are tried in order, each against the headings from left to right. With "Umsatz",
    // "Wert" the candidate wert wins although its column comes second; with "Gebietswert", "Wert"
    // both contain wert, so the first column wins. No match gives a null pointer, shown here as
    // NULL.
    const Heading* found = col(map, c.candidates);
    EXPECT_EQ(found ? quote_identifier(found->written) : "NULL", c.expected) << c.name;
  }
}

TEST(FindColumns, OneHeadingMayServeSeveralFields) {
  // "Gebietswert" contains both gebiet and wert and stands before "Wert", so it serves both
  // fields. A field without a heading still gets a typed NULL, which keeps every field an
  // expression of type VARCHAR.
  const Columns columns = find_columns(map_of({"PLZ", "Gebietswert", "Wert"}));
  EXPECT_EQ(columns.plz, "CAST(\"PLZ\" AS VARCHAR)");
  EXPECT_EQ(columns.gebiet, "CAST(\"Gebietswert\" AS VARCHAR)");
  EXPECT_EQ(columns.wert, "CAST(\"Gebietswert\" AS VARCHAR)");
  EXPECT_EQ(columns.beschreibung, "CAST(NULL AS VARCHAR)");
  EXPECT_EQ(columns.farbe, "CAST(NULL AS VARCHAR)");
}

TEST(FindColumns, ThePostalCodeColumnIsNeverTheTerritoryColumn) {
  struct Case {
    std::vector<std::string> headings;
    const char* gebiet;
  };
  // "PLZ-Gebiet" matches both plz and gebiet. The postal code takes it, and the territory must
  // then fall to another heading containing gebiet, or to NULL if there is none.
  for (const Case& c : std::vector<Case>{
           {{"PLZ-Gebiet", "Umsatz"}, "CAST(NULL AS VARCHAR)"},
           {{"PLZ-Gebiet", "Gebiet", "Umsatz"}, "CAST(\"Gebiet\" AS VARCHAR)"},
           {{"Vertriebsgebiet", "PLZ-Gebiet"}, "CAST(\"Vertriebsgebiet\" AS VARCHAR)"},
       }) {
    const Columns columns = find_columns(map_of(c.headings));
    EXPECT_EQ(columns.plz, "CAST(\"PLZ-Gebiet\" AS VARCHAR)") << c.headings[0];
    // The message reads headings[1], so a case added here needs at least two headings.
    EXPECT_EQ(columns.gebiet, c.gebiet) << c.headings[0] << ", " << c.headings[1];
  }
}

}  // namespace
}  // namespace pipeline
