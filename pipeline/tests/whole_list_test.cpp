// Lists as users keep them: sorted by postal code, so that the first
// thousands of rows are German and the foreign codes come last; compressed;
// and an answer whose reader goes away early.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <utility>

#include "program_run.hpp"

namespace pipeline::testing {
namespace {

using Group = std::pair<std::string, std::string>;  // postal code, territory
__extension__ using Exact = __int128;               // for sums beyond 64 bits

// A value in cents written as a German spreadsheet shows it: thousands
// points from 1.000 on, a decimal comma when there are cents.
std::string german(long cents) {
  const std::string digits = std::to_string(cents / 100);
  std::string whole;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) whole += '.';
    whole += digits[i];
  }
  if (cents % 100 == 0) return whole;
  char decimals[8];  // room for a sign the compiler cannot rule out
  std::snprintf(decimals, sizeof decimals, ",%02ld", cents % 100);
  return whole + decimals;
}

struct SortedList {
  std::string csv = "PLZ;Gebiet;Umsatz;Bemerkung\n";
  std::map<Group, long> cents;  // the expected sum of each group

  void add(const std::string& plz, const std::string& gebiet, long value, const std::string& bemerkung = "") {
    csv += plz + ";" + gebiet + ";" + german(value) + ";" + bemerkung + "\n";
    cents[{plz, gebiet}] += value;
  }
};

// 30,000 German rows sorted by code (from 10001, so that a reader typing by
// its sample of 20,480 rows takes the codes for numbers), then Austrian and
// Swiss rows, then a late German code with a leading zero and a note that
// looks like a number.
SortedList sorted_list() {
  SortedList list;
  for (int i = 0; i < 30000; ++i) {
    char plz[6];
    std::snprintf(plz, sizeof plz, "%05d", 10001 + 3 * (i / 2));
    list.add(plz, i % 4 < 2 ? "Nord" : "Süd", 1000L * (i % 7) + 5L * i);
  }
  for (int i = 0; i < 40; ++i) list.add("A-" + std::to_string(1010 + 10 * i), "Österreich", 250000L + i);
  list.add("A-9992", "Österreich", 150000);
  for (int i = 0; i < 40; ++i) list.add("CH-" + std::to_string(8001 + i), "Schweiz", 12345L * i);
  list.add("01067", "Nachzügler", 99, "1.0");
  return list;
}

TEST(WholeList, SortedByCodeWithForeignCodesLast) {
  const SortedList list = sorted_list();
  TempDir dir;
  const Outcome outcome = run_pipeline(request_for(dir.write("Kunden.csv", list.csv)));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const nlohmann::json answer = nlohmann::json::parse(outcome.out);
  std::map<Group, double> sums;
  std::string previous;
  for (const auto& row : answer.at("karte")) {
    const std::string plz = row.at("plz");
    EXPECT_LE(previous, plz) << "ordered by code";
    previous = plz;
    sums[{plz, row.at("gebiet")}] = row.at("wert");
    if (row.at("gebiet") == "Nachzügler") {
      EXPECT_EQ(row.at("beschreibung"), "1.0");
    }
  }
  ASSERT_EQ(sums.size(), list.cents.size());
  for (const auto& [group, cents] : list.cents) {
    ASSERT_TRUE(sums.count(group)) << group.first << " " << group.second;
    EXPECT_DOUBLE_EQ(sums.at(group), static_cast<double>(cents) / 100) << group.first << " " << group.second;
  }
  EXPECT_TRUE(sums.count({"01067", "Nachzügler"}));
  EXPECT_TRUE(sums.count({"A-9992", "Österreich"}));
  EXPECT_TRUE(sums.count({"CH-8040", "Schweiz"}));
}

// Large values with quarters: every cell is exact as a double, but their
// running sum is not, so a sum in file order, or in the order DuckDB's
// threads happen to meet the rows, loses quarters and differs from run to
// run in the last digits.
TEST(WholeList, SumsAreExactAndTheSameAtEveryRun) {
  std::string csv = "PLZ;Umsatz\n";
  std::map<std::string, Exact> quarters;  // the exact sums
  for (int i = 0; i < 200000; ++i) {
    const std::string plz = std::to_string(10115 + i % 10);
    const long whole = (i % 2 + 1) * 1'000'000'000'000'000L + i;
    const int quarter = i % 4;
    const bool negative = i % 3 == 0;
    std::string cell = german(whole * 100);
    if (quarter) cell += quarter == 1 ? ",25" : quarter == 2 ? ",5" : ",75";
    csv += plz + ";" + (negative ? "-" : "") + cell + "\n";
    quarters[plz] += (negative ? -1 : 1) * (static_cast<Exact>(whole) * 4 + quarter);
  }
  // One group of a huge value, many small ones and the huge one taken
  // back: summed in file order the small ones vanish.
  csv += "20095;10.000.000.000.000.000\n";
  for (int i = 0; i < 1000; ++i) csv += "20095;1\n";
  csv += "20095;-10.000.000.000.000.000\n";
  TempDir dir;
  const std::string path = dir.write("Kunden.csv", csv);
  const Outcome first = run_pipeline(request_for(path));
  ASSERT_EQ(first.status, 0) << first.err;
  const nlohmann::json answer = nlohmann::json::parse(first.out);
  ASSERT_EQ(answer.at("karte").size(), quarters.size() + 1);
  for (const auto& row : answer.at("karte")) {
    const std::string plz = row.at("plz");
    // The conversion of a 128-bit integer to double rounds to nearest,
    // and the quarter's division is exact.
    const double expected = plz == "20095" ? 1000.0 : static_cast<double>(quarters.at(plz)) / 4;
    EXPECT_EQ(row.at("wert").get<double>(), expected) << plz;
  }
  for (int run = 0; run < 3; ++run) {
    const Outcome again = run_pipeline(request_for(path));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out) << "run " << run;
  }
}

TEST(WholeList, GzipListIsReadByItsEnding) {
  const std::string csv = "PLZ;Gebiet;Wert\n10115;Nord;1.500\n10115;Nord;2,5\nA-1010;Wien;7\n";
  const Outcome packed = run_process({"gzip", "-c"}, csv);
  ASSERT_EQ(packed.status, 0) << packed.err;
  TempDir dir;
  const Outcome outcome = run_pipeline(request_for(dir.write("Kunden.csv.gz", packed.out)));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            answer_with({"{\"plz\": \"10115\", \"gebiet\": \"Nord\", \"wert\": 1502.5, \"beschreibung\": \"\", "
                         "\"farbe\": \"\"}",
                         "{\"plz\": \"A-1010\", \"gebiet\": \"Wien\", \"wert\": 7, \"beschreibung\": \"\", "
                         "\"farbe\": \"\"}"}));
}

TEST(WholeList, AnswerClosedEarlyIsReportedNotASignal) {
  TempDir dir;
  const std::string path = dir.write("Kunden.csv", "PLZ;Wert\n10115;1\n");
  const Outcome outcome = run_process({PIPELINE_PROGRAM}, request_for(path), {}, Output::Closed);
  EXPECT_EQ(outcome.status, 1) << "128 + 13 is death by SIGPIPE; stderr: " << outcome.err;
  EXPECT_EQ(outcome.err.rfind("pipeline: Antwort schreiben: ", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find("vorzeitig geschlossen"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace pipeline::testing
