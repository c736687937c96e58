// Workbooks need DuckDB's "excel" extension, which DuckDB installs from its
// extension repository on first use. These tests never let the program reach
// out: they run it with a home folder of their own in which the install must
// fail at once, or in a network namespace without any network. Reading a
// real workbook runs only where the extension is installed already.
#include <duckdb.h>
#include <gtest/gtest.h>

#include "program_run.hpp"

namespace pipeline::testing {
namespace {

// DuckDB keeps extensions under ~/.duckdb; with ~/.duckdb a plain file it can
// create no folder there and gives up before any download.
std::map<std::string, std::string> home_without_extension_folder(const TempDir& home) {
  home.write(".duckdb", "");
  return {{"HOME", home.path().string()}};
}

void expect_extension_failure(const Outcome& outcome, const std::string& report_part) {
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.rfind("pipeline: Excel-Erweiterung laden: ", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find(report_part), std::string::npos) << outcome.err;
}

TEST(Excel, WorkbookEndingInAnyCaseNeedsTheExtension) {
  for (const char* name : {"liste.xlsx", "LISTE.XLSX", "Liste.XlSx"}) {
    SCOPED_TRACE(name);
    TempDir dir, home;
    const std::string path = dir.write(name, "PLZ;Wert\n10115;1\n");
    expect_extension_failure(run_pipeline(request_for(path), home_without_extension_folder(home)),
                             "nicht installiert werden");
  }
}

TEST(Excel, InstallWithoutNetworkFailsWithAReport) {
  // A fresh home, so DuckDB really tries its repository, in a namespace
  // where no network exists: the attempt fails at once and nothing leaves
  // the machine.
  if (run_process({"unshare", "-rn", "true"}, "").status != 0)
    GTEST_SKIP() << "unshare -rn is not permitted here; the offline install is not tried";
  TempDir dir, home;
  const std::string path = dir.write("liste.xlsx", "not read");
  expect_extension_failure(run_pipeline(request_for(path), {{"HOME", home.path().string()}}, {"unshare", "-rn"}),
                           "Internetverbindung");
}

std::string query_text(duckdb_connection connection, const char* sql) {
  duckdb_result result;
  std::string text;
  if (duckdb_query(connection, sql, &result) == DuckDBSuccess && duckdb_row_count(&result) > 0) {
    char* value = duckdb_value_varchar(&result, 0, 0);
    text = value ? value : "";
    duckdb_free(value);
  }
  duckdb_destroy_result(&result);
  return text;
}

TEST(Excel, BrokenInstalledExtensionFailsToLoad) {
  duckdb_database db;
  duckdb_connection connection;
  ASSERT_EQ(duckdb_open(nullptr, &db), DuckDBSuccess);
  ASSERT_EQ(duckdb_connect(db, &connection), DuckDBSuccess);
  const std::string platform = query_text(connection, "PRAGMA platform");
  duckdb_disconnect(&connection);
  duckdb_close(&db);
  ASSERT_FALSE(platform.empty());

  // Present, so the install is a no-op, but no extension at all.
  TempDir dir, home;
  const auto folder = home.path() / ".duckdb" / "extensions" / duckdb_library_version() / platform;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "excel.duckdb_extension") << "kaputt";
  const std::string path = dir.write("liste.xlsx", "not read");
  expect_extension_failure(run_pipeline(request_for(path), {{"HOME", home.path().string()}}),
                           "konnte nicht geladen werden");
}

TEST(Excel, ReadsAWorkbook) {
  duckdb_database db;
  duckdb_connection connection;
  ASSERT_EQ(duckdb_open(nullptr, &db), DuckDBSuccess);
  ASSERT_EQ(duckdb_connect(db, &connection), DuckDBSuccess);
  const bool installed =
      query_text(connection, "SELECT installed FROM duckdb_extensions() WHERE extension_name = 'excel'") == "true";
  if (!installed) {
    duckdb_disconnect(&connection);
    duckdb_close(&db);
    GTEST_SKIP() << "DuckDB's excel extension is not installed for this user (it needs DuckDB's extension "
                    "repository once); workbook reading is not tested";
  }
  TempDir dir;
  const std::string path = (dir.path() / "Kunden.XLSX").string();
  std::string escaped;
  for (char c : path) escaped += c == '\'' ? std::string("''") : std::string(1, c);
  duckdb_result result;
  const std::string copy =
      // Postal codes as number cells, as most workbooks hold them.
      "LOAD excel; COPY (SELECT * FROM (VALUES (10115::DOUBLE, 'Nord', '12,5'), (10115::DOUBLE, 'Nord', '7'), "
      "(80331::DOUBLE, 'München', 'x')) AS t(\"PLZ\", \"Gebiet\", \"Umsatz\")) TO '" +
      escaped + "' (FORMAT xlsx, HEADER true)";
  const bool written = duckdb_query(connection, copy.c_str(), &result) == DuckDBSuccess;
  const std::string error = written ? "" : duckdb_result_error(&result);
  duckdb_destroy_result(&result);
  duckdb_disconnect(&connection);
  duckdb_close(&db);
  ASSERT_TRUE(written) << error;

  const Outcome outcome = run_pipeline(request_for(path));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            answer_with({"{\"plz\": \"10115\", \"gebiet\": \"Nord\", \"wert\": 19.5, \"beschreibung\": \"\", "
                         "\"farbe\": \"\"}",
                         "{\"plz\": \"80331\", \"gebiet\": \"München\", \"wert\": null, \"beschreibung\": \"\", "
                         "\"farbe\": \"\"}"}));
}

}  // namespace
}  // namespace pipeline::testing
