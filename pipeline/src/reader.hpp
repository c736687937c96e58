#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "headings.hpp"
#include "input_file.hpp"
#include "session.hpp"

namespace pipeline {

enum class Reader { Csv, Xlsx };

// A path ending in ".xlsx" in any case is a workbook; everything else
// (".csv", ".txt", ".xls", no ending) goes to the automatic CSV reader.
Reader reader_for(std::string_view path);

// The table function call that reads the file named by the parameter $1,
// with the first row taken as the headings and nothing else set.
std::string source_sql(Reader reader);

// The column names the reader reports for the file, in their order.
std::vector<ReportedColumn> read_headings(Session& session, Reader reader, const InputFile& file);

// Installs (a no-op once installed; the first time needs DuckDB's extension
// repository) and loads the "excel" extension that brings read_xlsx.
void load_spreadsheet_extension(Session& session);

// Turns the reader's failure on the file at `path` into a text a user can
// act on; the first paragraph of DuckDB's own message stays attached.
std::string explain_read_error(const std::string& message, const std::string& path);

}  // namespace pipeline
