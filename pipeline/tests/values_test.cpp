// How the program reads a value cell, and what it reports when DuckDB runs
// out of memory, checked against DuckDB itself in this process.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "aggregate.hpp"
#include "failure.hpp"
#include "program_run.hpp"
#include "reader.hpp"
#include "session.hpp"
#include "value_cell.hpp"
#include "value_sum.hpp"

namespace pipeline {
namespace {

std::optional<double> value_of(const std::string& text) {
  const ValueCell cell = read_value_cell(text);
  if (cell.kind != ValueCell::Kind::Number && cell.kind != ValueCell::Kind::Ambiguous) return std::nullopt;
  return cell.value;
}

// One value per cell, each cell a group of its own, read by the column's
// rule inside DuckDB as the program reads a list.
std::vector<std::optional<double>> column_values(Session& session, const std::vector<std::string>& cells,
                                                 Reader reader = Reader::Csv) {
  std::string rows;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    rows += (i ? ", (" : "(") + std::to_string(i) + ", $" + std::to_string(i + 1) + ")";
    texts.push_back(cells[i]);
  }
  QueryResult result =
      session.query(std::string("SELECT lpad(CAST(n AS VARCHAR), 6, '0'), NULL, ") + value_sum_function +
                        "(CAST(w AS VARCHAR)), NULL, NULL FROM (VALUES " + rows + ") AS t(n, w) GROUP BY n ORDER BY n",
                    texts, "test");
  std::vector<std::optional<double>> values;
  for (const MapRow& row : map_rows(result, reader).rows) values.push_back(row.wert);
  return values;
}

TEST(ValueCells, GermanNumbersWithThousandsPointsAndEverythingElseAsBefore) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const std::vector<Case> cases = {
      // German numbers: one to three digits, then groups of "." and three.
      {"1.500", 1500},
      {"-1.250", -1250},
      {"+2.000", 2000},
      {"1.234.567", 1234567},
      {"1.234,56", 1234.56},
      {"999.999,5", 999999.5},
      {" 1.500 ", 1500},
      // Everything else: a comma is the decimal mark, a point stays one.
      {"1.5", 1.5},
      {"12.75", 12.75},
      {"0.125", 0.125},
      {"12,5", 12.5},
      {"-0,25", -0.25},
      {"1500", 1500},
      {"0.500", 0.5},          // starts with 0: no thousands group
      {"1234.567", 1234.567},  // four digits before the point
      {"1.5000", 1.5},         // a group of four digits
      {"1.50", 1.5},
      {"1e3", 1000},
      {"1,5E-7", 1.5e-7},
      {"1e-2 %", 1e-4},
      {"2,5E3 €", 2500},
      // No number at all.
      {"1.234.56", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = value_of(c.text);
    EXPECT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (value && c.value) {
      EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
    }
  }
}

// One of the tables that the page's tests read as well.
nlohmann::json shared_table(const char* path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  return file ? nlohmann::json::parse(file) : nlohmann::json::object();
}

void expect_value(const std::optional<double>& value, const nlohmann::json& expected, const std::string& text) {
  EXPECT_EQ(value.has_value(), !expected.is_null()) << '"' << text << '"';
  if (value && !expected.is_null()) {
    EXPECT_DOUBLE_EQ(*value, expected.get<double>()) << '"' << text << '"';
  }
}

TEST(ValueCells, ReadAsThePageReadsThemOnTheSharedTable) {
  const nlohmann::json table = shared_table(VALUE_CELLS);
  ASSERT_FALSE(table["cases"].empty());
  Session session;
  for (const auto& c : table["cases"]) {
    // Each text is a column of its own.
    const std::string text = c[0].get<std::string>();
    expect_value(column_values(session, {text}).at(0), c[1], text);
  }
}

TEST(ValueCells, OneRuleForTheWholeColumnOnTheSharedTable) {
  const nlohmann::json table = shared_table(VALUE_COLUMNS);
  ASSERT_FALSE(table["columns"].empty());
  Session session;
  for (const auto& column : table["columns"]) {
    SCOPED_TRACE(column["cells"].dump());
    const auto cells = column["cells"].get<std::vector<std::string>>();
    const std::vector<std::optional<double>> values = column_values(session, cells);
    ASSERT_EQ(values.size(), column["values"].size());
    for (std::size_t i = 0; i < values.size(); ++i) expect_value(values[i], column["values"][i], cells[i]);
  }
}

TEST(ValueCells, AWorkbooksStoredNumbersKeepTheirPoint) {
  // A number cell arrives as its stored text, never grouped; a text cell
  // with a comma or several points still reads as a German number.
  struct Case {
    const char* text;
    double value;
  };
  const std::vector<Case> cases = {{"1.234", 1.234},      {"12.375", 12.375},     {"1.5E-7", 1.5e-7}, {"1500", 1500},
                                   {"1.234,56", 1234.56}, {"1.234.567", 1234567}, {"12,5", 12.5}};
  std::vector<std::string> cells;
  for (const Case& c : cases) cells.push_back(c.text);
  Session session;
  const std::vector<std::optional<double>> values = column_values(session, cells, Reader::Xlsx);
  ASSERT_EQ(values.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(values[i].has_value()) << '"' << cases[i].text << '"';
    EXPECT_DOUBLE_EQ(*values[i], cases[i].value) << '"' << cases[i].text << '"';
  }
  // The same cells in a text list: "1.234" groups thousands there.
  EXPECT_DOUBLE_EQ(*column_values(session, {"1.234", "1500"})[0], 1234);
}

TEST(CompressionFor, FollowsDuckDBsEndings) {
  struct Case {
    const char* path;
    Compression compression;
  };
  for (const Case& c : std::vector<Case>{{"/d/Kunden.csv.gz", Compression::Gzip},
                                         {"/d/Kunden.gz", Compression::Gzip},
                                         {"/d/Kunden.csv.zst", Compression::Zstd},
                                         {"/d/Kunden.csv", Compression::None},
                                         {"/d/Kunden.CSV.GZ", Compression::None},
                                         {"/d/Kunden.gz.csv", Compression::None},
                                         {"/d/Kunden.tgz", Compression::None},
                                         {"", Compression::None}}) {
    EXPECT_EQ(compression_for(c.path), c.compression) << c.path;
  }
  EXPECT_EQ(source_for("/d/l.xlsx").reader, Reader::Xlsx);
  // Offline the workbook reader cannot run here (excel_test.cpp): its call at least asks for text.
  EXPECT_EQ(source_sql(source_for("/d/l.xlsx")), "read_xlsx($1, header = true, all_varchar = true)");
  EXPECT_EQ(source_sql(source_for("/d/l.csv.gz")),
            "read_csv_auto($1, header = true, all_varchar = true, compression = 'gzip')");
}

TEST(OutOfMemory, IsReportedAsSuchAndNotAsAnUnreadableFile) {
  testing::TempDir dir;
  std::string list = "PLZ;Gebiet;Wert\n";
  for (int i = 0; i < 2000; ++i) list += std::to_string(10000 + i) + ";G" + std::to_string(i) + ";1\n";
  const std::string path = dir.write("Kunden.csv", list);
  Session session;
  // Far below what reading a CSV buffer needs, and nowhere to spill.
  session.execute("SET memory_limit = '4MB'", "test");
  session.execute("SET temp_directory = ''", "test");
  const InputFile file(path);
  const Source source = source_for(path);
  try {
    const Columns columns = find_columns(build_heading_map(read_headings(session, source, file),
                                                           [&](const std::string& h) { return session.lower(h); }));
    aggregate(session, source, columns, file);
    FAIL() << "no failure";
  } catch (const pipeline::OutOfMemory& failure) {
    const std::string report = failure.report();
    EXPECT_NE(report.find("Nicht genug Arbeitsspeicher"), std::string::npos) << report;
    EXPECT_NE(report.find("Out of Memory Error"), std::string::npos) << report;
    EXPECT_EQ(report.find("kann nicht gelesen werden"), std::string::npos) << report;
    EXPECT_EQ(report.find("SET "), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace pipeline
