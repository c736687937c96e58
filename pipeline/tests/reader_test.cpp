#include "reader.hpp"

#include <gtest/gtest.h>

#include "input_file.hpp"
#include "program_run.hpp"

namespace pipeline {
namespace {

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

TEST(ExplainReadError, NamesTheEncodingForUnicodeFaults) {
  const std::string unicode =
      "Invalid Input Error: Invalid unicode (byte sequence mismatch) detected. This file "
      "is not utf-8 encoded.";
  const std::string explained = explain_read_error(unicode + "\n\nPossible Solution: x", "/d/l.csv");
  EXPECT_EQ(explained.rfind("Die Datei /d/l.csv ist nicht als UTF-8-Text gespeichert", 0), 0u) << explained;
  EXPECT_NE(explained.find(unicode), std::string::npos) << explained;
  EXPECT_EQ(explained.find("Possible"), std::string::npos) << explained;
  const std::string other = "Invalid Input Error: CSV Error on Line: 3";
  EXPECT_EQ(explain_read_error(other, "/d/l.csv"), "Die Datei /d/l.csv kann nicht gelesen werden. Details: " + other);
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
  ASSERT_EQ(fd.rfind("/dev/fd/", 0), 0u);
  EXPECT_EQ(file.with_user_path("file = " + fd + "\nagain " + fd), "file = " + path + "\nagain " + path);
  // Another descriptor's path that begins with this one stays.
  EXPECT_EQ(file.with_user_path(fd + "9"), fd + "9");
  EXPECT_EQ(file.with_user_path("nothing"), "nothing");
}

}  // namespace
}  // namespace pipeline
