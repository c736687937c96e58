// Input the program cannot use: each ends with a readable report on
// standard error, a non-zero exit status and nothing on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "program_run.hpp"

namespace pipeline::testing {
namespace {

void expect_failure(const Outcome& outcome, const std::string& report_part) {
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find(report_part), std::string::npos) << "report: " << outcome.err;
  EXPECT_EQ(outcome.err.rfind("pipeline: ", 0), 0u) << "report: " << outcome.err;
}

TEST(BadInput, RequestsThatAreNoUsableObject) {
  struct Case {
    const char* name;
    std::string request;
    std::string report_part;
  };
  const std::vector<Case> cases = {
      {"empty input", "", "Anfrage lesen: Die Anfrage ist kein gültiges JSON"},
      {"no JSON", "input=/tmp/x.csv", "kein gültiges JSON"},
      {"cut off", "{\"input\": \"/tmp/x.csv\"", "kein gültiges JSON"},
      {"invalid UTF-8", "{\"input\": \"/tmp/\xff.csv\"}", "kein gültiges JSON"},
      {"array", "[\"/tmp/x.csv\"]", "kein JSON-Objekt"},
      {"text", "\"/tmp/x.csv\"", "kein JSON-Objekt"},
      {"no input", "{\"Input\": \"/tmp/x.csv\"}", "fehlt das Feld \"input\""},
      {"number input", "{\"input\": 5}", "\"input\" der Anfrage ist kein Text"},
      {"null input", "{\"input\": null}", "kein Text"},
      {"list input", "{\"input\": [\"/tmp/x.csv\"]}", "kein Text"},
      // The system would read up to the NUL, which names another file.
      {"NUL in the path", "{\"input\": \"/tmp/x.csv\\u0000.xlsx\"}", "NUL-Zeichen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_failure(run_pipeline(c.request), c.report_part);
  }
}

TEST(BadInput, FilesThatCannotBeOpened) {
  TempDir dir;
  const std::string missing = (dir.path() / "fehlt.csv").string();
  expect_failure(run_pipeline(request_for(missing)), "Datei nicht gefunden: " + missing);

  const std::string under_a_file = dir.write("datei.csv", "PLZ\n1\n") + "/x.csv";
  expect_failure(run_pipeline(request_for(under_a_file)), "Datei nicht gefunden");

  expect_failure(run_pipeline(request_for(dir.path().string())), "ein Ordner");

  const std::string fifo = (dir.path() / "rohr.csv").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  expect_failure(run_pipeline(request_for(fifo)), "keine gewöhnliche Datei");

  const std::string empty = dir.write("leer.csv", "");
  expect_failure(run_pipeline(request_for(empty)), "Die Datei ist leer: " + empty);
}

TEST(BadInput, UnreadableFile) {
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);  // others may enter
  const std::string path = dir.write("gesperrt.csv", "PLZ\n10115\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // Root reads every file, so the program then runs as an ordinary user.
  std::vector<std::string> wrapper;
  if (geteuid() == 0) wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  expect_failure(run_pipeline(request_for(path), {}, wrapper),
                 "Datei kann nicht gelesen werden: " + path + " (Permission denied)");
}

// The report is German and holds none of DuckDB's own wording.
void expect_german_report(const Outcome& outcome) {
  for (const char* engine : {"Error", "Possible", "Expected Number", "Auto-Detected", "sniff"})
    EXPECT_EQ(outcome.err.find(engine), std::string::npos) << outcome.err;
}

TEST(BadInput, FilesTheReaderCannotParse) {
  TempDir dir;
  // An old binary workbook goes to the CSV reader, but is no text.
  const std::string binary = dir.write("alt.xls", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0\xff", 11));
  const Outcome old_workbook = run_pipeline(request_for(binary));
  expect_failure(old_workbook, "Die Datei " + binary + " ist keine Textliste");
  expect_german_report(old_workbook);
  // So is a workbook saved under a text file's name.
  expect_failure(run_pipeline(request_for(dir.write("mappe.csv", std::string("PK\x03\x04\x14\0\x06\0", 8)))),
                 "keine Textliste");

  // A row with more cells than the headings, behind the sampled rows.
  std::string ragged = "PLZ;Wert\n";
  for (int i = 0; i < 30000; ++i) ragged += "10115;1\n";
  ragged += "10117;2;3;\"4\n";
  const std::string ragged_path = dir.write("kaputt.csv", ragged);
  const Outcome broken = run_pipeline(request_for(ragged_path));
  expect_failure(broken, "Die Datei " + ragged_path + " kann nicht gelesen werden: Zeile 30002 hat 3 Zellen");
  expect_german_report(broken);
  // The report names the user's file, not the path DuckDB read it under.
  EXPECT_EQ(broken.err.find("/dev/fd/"), std::string::npos) << broken.err;
}

}  // namespace
}  // namespace pipeline::testing
