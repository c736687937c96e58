/*
 * Checks the steps around reading a list inside the test process, without starting the program:
 * choosing a reader from the path, turning an engine message into a German failure text, cutting
 * the SQL excerpt from a message and putting the user's path back in place of a descriptor path.
 * The engine messages are fixed strings here, so a change in their wording by the engine would not
 * show in these tests.
 */
#include "reader.hpp"

#include <gtest/gtest.h>

#include "failure.hpp"
#include "input_file.hpp"
#include "program_run.hpp"

namespace pipeline {
namespace {

// Only the last ending counts, and it needs its dot: ".xlsx" alone is a workbook, while "xlsx",
// "liste.xlsx.csv" and an ending followed by a blank go to the CSV reader.
TEST(ReaderFor, WorkbookOnlyForXlsxInAnyCase) {
  struct Case {
    const char* path;
    Reader reader;
  };
  const std::vector<Case> cases = {
      {"/d/liste.xlsx", Reader::Xlsx}, {"/d/LISTE.XLSX", Reader::Xlsx}, {"/d/l.XlSx", Reader::Xlsx},
      {".xlsx", Reader::Xlsx},         {"/d/liste.xls", Reader::Csv},   {"/d/liste.csv", Reader::Csv},
      {"/d/liste.txt", Reader::Csv},   {"/d/liste", Reader::Csv},       {"/d/liste.xlsx.csv", Reader::Csv},
      {"/d/liste.xlsx ", Reader::Csv}, {"xlsx", Reader::Csv},           {"", Reader::Csv},
  };
  for (const Case& c : cases) EXPECT_EQ(reader_for(c.path), c.reader) << c.path;
}

TEST(FailReading, GermanTextsWithoutTheEnginesWords) {
  struct Case {
    const char* name;
    std::string message;
    Reader reader;
    std::string text;
  };
  // Appended to most messages so that they carry engine words which the German text must leave
  // out.
  const std::string dump = "\nPossible fixes:\n  file = /d/l.csv\n  delimiter = ; (Auto-Detected)\n";
  const std::vector<Case> cases = {
      {"more cells than headings",
       "Invalid Input Error: CSV Error on Line: 30002\nOriginal Line: 10117;2;3\nExpected Number of Columns: 2 "
       "Found: 3" +
           dump,
       Reader::Csv,
       "Die Datei /d/l.csv kann nicht gelesen werden: Zeile 30002 hat 3 Zellen, die Überschriftenzeile 2."},
      {"no dialect",
       "Invalid Input Error: Error when sniffing file \"/d/l.csv\".\nIt was not possible to automatically detect the "
       "CSV parsing dialect" +
           dump,
       Reader::Csv, "Die Datei /d/l.csv kann nicht als Liste gelesen werden: Trennzeichen und Spalten sind nicht"},
      {"unclosed quote", "Invalid Input Error: CSV Error on Line: 7\nValue with unterminated quote found." + dump,
       Reader::Csv, "In Zeile 7 wird ein Anführungszeichen nicht geschlossen."},
      {"anything else", "IO Error: something new" + dump, Reader::Csv, "Die Datei /d/l.csv kann nicht gelesen werden."},
      {"a workbook", "Invalid Input Error: zip file is broken", Reader::Xlsx,
       "Die Arbeitsmappe /d/l.csv kann nicht gelesen werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      fail_reading("Datei lesen", c.message, "/d/l.csv", c.reader);
    } catch (const NotUtf8Text&) {
      // That type is reserved for the invalid-unicode message checked at the end of this test.
      ADD_FAILURE() << "taken for an encoding fault";
    } catch (const Failure& failure) {
      const std::string text = failure.what();
      // A search, not a comparison: the expected text may be just a part, as in the "no dialect"
      // case, which stops in mid-sentence.
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
      for (const char* engine : {"Error", "Possible", "Expected", "Auto-Detected", "Original Line"})
        EXPECT_EQ(text.find(engine), std::string::npos) << text;
    }
  }
  const std::string unicode =
      "Invalid Input Error: Invalid unicode (byte sequence mismatch) detected. This file is not utf-8 encoded.";
  // The type alone is checked here, not the text.
  EXPECT_THROW(fail_reading("Datei lesen", unicode + dump, "/d/l.csv", Reader::Csv), NotUtf8Text);
}

TEST(WithoutStatementContext, DropsTheSqlExcerpt) {
  EXPECT_EQ(without_statement_context("IO Error: x\n\nLINE 1: SELECT * FROM read_csv_auto($1)\n      ^"),
            "IO Error: x");
  EXPECT_EQ(without_statement_context("Binder Error: y\n"), "Binder Error: y");
  EXPECT_EQ(without_statement_context(""), "");
}

TEST(InputFile, MessagesNameTheUsersPath) {
  testing::TempDir dir;
  const std::string path = dir.write("liste.csv", "PLZ\n1\n");
  const InputFile file(path);
  const std::string& fd = file.reader_path();
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  ASSERT_EQ(fd.rfind("/dev/fd/", 0), 0u);
  // The path occurs twice because every occurrence has to be replaced, not just the first.
  EXPECT_EQ(file.with_user_path("file = " + fd + "\nagain " + fd), "file = " + path + "\nagain " + path);
  // Another descriptor's path that begins with this one stays.
  EXPECT_EQ(file.with_user_path(fd + "9"), fd + "9");
  EXPECT_EQ(file.with_user_path("nothing"), "nothing");
}

}  // namespace
}  // namespace pipeline
