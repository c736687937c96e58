// The program as the host runs it: a file, a request on standard input, the
// exact bytes of the answer and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "program_run.hpp"

namespace pipeline::testing {
namespace {

// The code is kept beside the finished JSON so that is_answer can compare codes without parsing
// the text.
struct ExpectedRow {
  std::string plz;
  std::string json;
};

// The value goes in without quotes: "19.5" becomes a JSON number and "null" a JSON null. The other
// texts are pasted in as they are, so a caller writes the JSON escapes itself, as the case with
// quotes and backslashes does.
ExpectedRow row(const std::string& plz, const std::string& gebiet, const std::string& wert,
                const std::string& beschreibung = "", const std::string& farbe = "") {
  return {plz, "{\"plz\": \"" + plz + "\", \"gebiet\": \"" + gebiet + "\", \"wert\": " + wert +
                   ", \"beschreibung\": \"" + beschreibung + "\", \"farbe\": \"" + farbe + "\"}"};
}

// Groups of one postal code follow in no fixed order, so any order of the
// rows that keeps the postal codes in order is the expected answer.
bool is_answer(const std::string& actual, const std::vector<ExpectedRow>& rows, unsigned unread) {
  // The indices must start in ascending order: next_permutation returns false once it wraps round
  // to that order, so only from there does the loop see every arrangement. The count grows as a
  // factorial (four rows give 24 orders), so cases should stay small. With no rows the body still
  // runs once and compares against an empty "karte".
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  do {
    bool keeps_plz_order = true;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // The listed rows fix which code belongs at which position, so a case must list them in the
      // order of their codes. Two rows of 10115, "Nord" and "Nord ", may swap places; a row of
      // 10115 and one of 10117 may not.
      keeps_plz_order = keeps_plz_order && rows[order[i]].plz == rows[i].plz;
      texts.push_back(rows[order[i]].json);
    }
    // The whole answer is compared byte for byte, so blanks, the order of members and the unread
    // count have to match too.
    if (keeps_plz_order && answer_with(texts, unread) == actual) return true;
  } while (std::next_permutation(order.begin(), order.end()));
  return false;
}

// The cases are filled by position in braces, so a new member belongs at the end, with a default
// as `unread` has; elsewhere it would shift the values of the existing cases.
struct Case {
  const char* name;
  std::string file_name;
  std::string content;
  std::vector<ExpectedRow> rows;
  unsigned unread = 0;  // value cells that are no number
};

// Used for the failure message only. It shows the rows in their listed order, which is just one of
// the orders that is_answer accepts.
std::string expected_text(const std::vector<ExpectedRow>& rows, unsigned unread) {
  std::vector<std::string> texts;
  for (const auto& r : rows) texts.push_back(r.json);
  return answer_with(texts, unread);
}

// Runs the real program once per case and compares its status and answer. The checks are EXPECTs,
// so one failing case does not keep the later ones from running, and the trace names the case that
// failed.
void check_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per turn, removed at the end of it: the cases can share the name l.csv without
    // seeing each other's files.
    TempDir dir;
    const std::string path = dir.write(c.file_name, c.content);
    const Outcome outcome = run_pipeline(request_for(path));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(is_answer(outcome.out, c.rows, c.unread))
        << "expected: " << expected_text(c.rows, c.unread) << "\nactual:   " << outcome.out;
  }
}

// The cells are chosen so that the answer tells which column was taken: "PLZ;Umsatz;Wert" over
// 10115;1;2 must give 2, the cell under Wert. A list without a postal-code column, or with
// headings alone, is still a success with status 0 and an empty "karte".
TEST(Program, FindsColumnsByHeading) {
  check_cases({
      // The first candidate decides before the column order.
      {"Umsatz before Wert", "l.csv", "PLZ;Umsatz;Wert\n10115;1;2\n", {row("10115", "", "2")}},
      {"Umsatz alone", "l.csv", "PLZ;Umsatz\n10115;3\n", {row("10115", "", "3")}},
      {"Anzahl alone", "l.csv", "PLZ;Anzahl\n10115;4\n", {row("10115", "", "4")}},
      {"Postleitzahl through postleit", "l.csv", "Postleitzahl;Wert\n10115;1\n", {row("10115", "", "1")}},
      {"later PLZ-Bereich wins over Postleitzahl",
       "l.csv",
       "Postleitzahl;PLZ-Bereich;Wert\n10115;101;1\n",
       {row("101", "", "1")}},
      {"Gebietswert serves territory and value",
       "l.csv",
       "PLZ;Gebietswert;Wert\n10115;5;9\n",
       {row("10115", "5", "5")}},
      // The reader renames the second to plz_1, so the first keeps the field.
      {"PLZ and plz", "l.csv", "PLZ;plz;Wert\n10115;20095;1\n", {row("10115", "", "1")}},
      {"headings in any case",
       "l.csv",
       "pLz;GEBIET;wErT;BeSchreibung;FARBE\n10115;Nord;1;Mitte;#f00\n",
       {row("10115", "Nord", "1", "Mitte", "#f00")}},
      {"Bemerkung as description", "l.csv", "PLZ;Bemerkung\n10115;Hinweis\n", {row("10115", "", "null", "Hinweis")}},
      {"Beschreibung before Bemerkung",
       "l.csv",
       "PLZ;Bemerkung;Beschreibung\n10115;b;a\n",
       {row("10115", "", "null", "a")}},
      {"no postal-code column", "l.csv", "Ort;Wert\nBerlin;1\n", {}},
      // Taken as the postal-code column, it names no territory.
      {"PLZ-Gebiet is the postal code only",
       "l.csv",
       "PLZ-Gebiet;Umsatz\n10115;1\n10117;2\n10115;3\n",
       {row("10115", "", "4"), row("10117", "", "2")}},
      {"headings only", "l.csv", "PLZ;Wert\n", {}},
  });
}

// Cells of one code are summed, so a row can check several forms at once: 1.234,5 and 1.500 and 3
// give 1234.5 + 1500 + 3 = 2737.5. A percent sign divides by 100, and a trailing minus negates: 25
// % and 1.234,50- give 0.25 - 1234.5 = -1234.25.
TEST(Program, ConvertsValues) {
  // The last number of a case counts unread cells. "abc" and "5 USD" count, an empty cell does
  // not. Two cells of 1e308 are both numbers, so their overflowing sum gives null with a count of
  // 0, while 1e400 is itself beyond the range and counts.
  check_cases({
      {"decimal comma", "l.csv", "PLZ;Wert\n10115;12,5\n10115;7\n", {row("10115", "", "19.5")}},
      {"German numbers with thousands points",
       "l.csv",
       "PLZ;Wert\n10115;1.234,5\n10115;1.500\n10115;3\n",
       {row("10115", "", "2737.5")}},
      {"only text and empty values", "l.csv", "PLZ;Wert\n10115;abc\n10115;\n", {row("10115", "", "null")}, 1},
      {"decimal points", "l.csv", "PLZ,Wert\n10115,1.5\n10115,2\n", {row("10115", "", "3.5")}},
      {"negative and fractional", "l.csv", "PLZ;Wert\n10115;-0,25\n", {row("10115", "", "-0.25")}},
      // Infinity and NaN have no JSON form; they stay out of the sum.
      {"values that are not finite",
       "l.csv",
       "PLZ;Wert\n10115;inf\n10115;1e400\n10115;nan\n10115;2\n10117;-inf\n",
       {row("10115", "", "2"), row("10117", "", "null")},
       4},
      {"sum beyond the double range", "l.csv", "PLZ;Wert\n10115;1e308\n10115;1e308\n", {row("10115", "", "null")}},
      {"no value column", "l.csv", "PLZ;Gebiet\n10115;Nord\n", {row("10115", "Nord", "null")}},
      // Every form is read, and what is not is counted, not dropped.
      {"currencies, signs and percent",
       "l.csv",
       "PLZ;Wert\n10115;€ 1.000,00\n10115;-€ 200,00\n10117;25 %\n10117;1.234,50-\n10118;5 USD\n10118;\n"
       "10119;CHF-1’234\n10119;\xe2\x88\x92"
       "1.250\n",
       // The apostrophe makes "−1.250" a decimal in this column.
       {row("10115", "", "800"), row("10117", "", "-1234.25"), row("10118", "", "null"), row("10119", "", "-1235.25")},
       1},
      // Apostrophe grouping shows the point as the column's decimal mark.
      {"a Swiss column",
       "l.csv",
       "PLZ;Umsatz\nCH-8001;CHF 1'234.50\nCH-8001;2.125\nCH-8002;1.500\n",
       {row("CH-8001", "", "1236.625"), row("CH-8002", "", "1.5")}},
  });
}

// A group is the trimmed code together with the untrimmed territory. A code of blanks is trimmed
// to "" and kept, sorting before 10115, whereas an empty code cell drops its row. Codes sort as
// text, so digits come before letters and A-1010 follows 80331. A group whose first row has an
// empty description or colour takes the one from its other row.
TEST(Program, GroupsByCodeAndTerritory) {
  check_cases({
      {"spaces around codes are trimmed",
       "l.csv",
       "PLZ;Gebiet;Wert\n10115;Nord;1\n\" 10115 \";Nord;2\n",
       {row("10115", "Nord", "3")}},
      {"spaces around territories count",
       "l.csv",
       "PLZ;Gebiet;Wert\n10115;Nord;1\n10115;\"Nord \";2\n",
       {row("10115", "Nord", "1"), row("10115", "Nord ", "2")}},
      {"code of spaces only stays",
       "l.csv",
       "PLZ;Wert\n\"   \";1\n10115;2\n",
       {row("", "", "1"), row("10115", "", "2")}},
      {"missing codes are dropped", "l.csv", "PLZ;Wert\n;1\n10115;2\n", {row("10115", "", "2")}},
      {"missing territory column",
       "l.csv",
       "PLZ;Wert\n10117;2\n10115;1\n10117;3\n",
       {row("10115", "", "1"), row("10117", "", "5")}},
      {"ordered by code text",
       "l.csv",
       "PLZ;Gebiet\nA-1010;Wien\n80331;Süd\n10115;Nord\n",
       {row("10115", "Nord", "null"), row("80331", "Süd", "null"), row("A-1010", "Wien", "null")}},
      {"description and colour of the group",
       "l.csv",
       "PLZ;Gebiet;Beschreibung;Farbe\n10115;Nord;;\n10115;Nord;Mitte;#2a6\n",
       {row("10115", "Nord", "null", "Mitte", "#2a6")}},
  });
}

// Text order shows in the first case: 10115.0 comes before 1067.0 because '1' is less than '6' at
// the third character, although the number is larger.
TEST(Program, KeepsEveryCellAsWritten) {
  // Every column is read as text, so nothing is typed, padded or cut.
  check_cases({
      {"postal codes, in text order",
       "l.csv",
       "PLZ;Wert\n1067.0;2\n10115.0;1\n",
       {row("10115.0", "", "1"), row("1067.0", "", "2")}},
      {"numbers in text columns keep their form",
       "l.csv",
       "PLZ;Gebiet;Beschreibung\n10115;1.0;1e16\n",
       {row("10115", "1.0", "null", "1e16")}},
      {"leading zeros stay", "l.csv", "PLZ;Gebiet\n01067;007\n", {row("01067", "007", "null")}},
      {"German and foreign codes",
       "l.csv",
       "PLZ;Gebiet\n10115;x\nA-1010;y\nCH-8001;z\n",
       {row("10115", "x", "null"), row("A-1010", "y", "null"), row("CH-8001", "z", "null")}},
  });
}

TEST(Program, PassesTextsThrough) {
  check_cases({
      {"umlauts written raw", "l.csv", "PLZ;Gebiet\n80331;München Süd\n", {row("80331", "München Süd", "null")}},
      {"quotes and backslashes escaped",
       "l.csv",
       "PLZ;Gebiet\n10115;\"Nord \"\"A\"\" \\ B\"\n",
       {row("10115", "Nord \\\"A\\\" \\\\ B", "null")}},
      {"emoji", "l.csv", "PLZ;Gebiet\n10115;Team 🚀\n", {row("10115", "Team 🚀", "null")}},
      // Outside text must not change the SQL: quoted, this heading is
      // just a name that contains "plz".
      {"heading with double quotes",
       "l.csv",
       "\"PLZ \"\"neu\"\"\";\"Wert\"\" || 'x\"\n10115;4\n",
       {row("10115", "", "4")}},
      {"heading that would close the identifier",
       "l.csv",
       "\"plz\"\" IS NULL OR \"\"plz\";Wert\n10115;1\n",
       {row("10115", "", "1")}},
  });
}

// The content stays nearly the same while the name changes, so a wrong answer points to how the
// path is quoted, opened or matched to a reader.
TEST(Program, ReadsTheNamedFileOnly) {
  check_cases({
      {"single quote in the path", "Kunden's Liste.csv", "PLZ;Wert\n10115;1\n", {row("10115", "", "1")}},
      {"umlaut and blank in the path", "Übersicht 2024.csv", "PLZ;Wert\n10115;1\n", {row("10115", "", "1")}},
      {".xls goes to the CSV reader", "liste.xls", "PLZ;Wert\n10115;1\n", {row("10115", "", "1")}},
      {"no ending goes to the CSV reader", "liste", "PLZ;Wert\n10115;1\n", {row("10115", "", "1")}},
      {"tab-separated text", "liste.TXT", "PLZ\tWert\n10115\t1\n", {row("10115", "", "1")}},
  });
}

// Read as a pattern, k[1].csv would match k1.csv and not itself, and k*.csv would match the
// neighbours as well.
TEST(Program, PatternCharactersInTheNameAreNoPattern) {
  struct NameCase {
    const char* name;
    std::string file_name;
  };
  for (const NameCase& c : std::vector<NameCase>{
           {"brackets", "k[1].csv"}, {"asterisk", "k*.csv"}, {"question mark", "k?.csv"}, {"braces", "k{1,2}.csv"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Neighbours that the name would match as a pattern.
    dir.write("k1.csv", "PLZ;Wert\n11111;1\n");
    dir.write("k2.csv", "PLZ;Wert\n22222;1\n");
    const std::string path = dir.write(c.file_name, "PLZ;Wert\n10115;7\n");
    const Outcome outcome = run_pipeline(request_for(path));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Code 10115 stands only in the named file, so a row of 11111 or 22222 would show that a
    // neighbour was read.
    EXPECT_EQ(outcome.out, answer_with({row("10115", "", "7").json}));
  }
}

TEST(Program, TakesARelativePathFromItsFolderAndIgnoresOtherMembers) {
  TempDir dir;
  dir.write("liste.csv", "PLZ;Wert\n10115;1\n");
  // run_pipeline appends the program to the wrapper, so `env -C` enters the folder and starts it
  // there. The request is written by hand because request_for cannot add the "extra" member.
  const Outcome outcome =
      run_pipeline("{\"input\": \"liste.csv\", \"extra\": [1, 2]}", {}, {"env", "-C", dir.path().string()});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, answer_with({row("10115", "", "1").json}));
}

TEST(Program, AnswerIsOneLineWithoutFinalBreak) {
  TempDir dir;
  const std::string path = dir.write("l.csv", "PLZ;Gebiet;Wert\n10115;Nord;1\n10117;Süd;2\n");
  const Outcome outcome = run_pipeline(request_for(path));
  // An ASSERT, since the checks below only make sense for a successful answer.
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Two rows in the list, so a break between rows would be found as well as one at the end.
  EXPECT_EQ(outcome.out.find('\n'), std::string::npos);
  EXPECT_TRUE(outcome.err.empty()) << outcome.err;
}

}  // namespace
}  // namespace pipeline::testing
