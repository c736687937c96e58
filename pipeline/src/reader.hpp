#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "headings.hpp"
#include "input_file.hpp"
#include "session.hpp"

namespace pipeline {

enum class Reader { Csv, Xlsx };

// How a text file is compressed. DuckDB picks the decoder by the ending of
// the path it reads, but it reads the open file under /dev/fd/N, which has
// no ending; so the ending of the user's path is handed on explicitly, by
// DuckDB's own rule: ".gz" gzip, ".zst" zstd, both case-sensitive.
enum class Compression { None, Gzip, Zstd };

// The reader and, for the CSV reader, the compression for one input path.
struct Source {
  Reader reader = Reader::Csv;
  Compression compression = Compression::None;
};

// A path ending in ".xlsx" in any case is a workbook; everything else
// (".csv", ".txt", ".xls", no ending) goes to the automatic CSV reader.
Reader reader_for(std::string_view path);
Compression compression_for(std::string_view path);
Source source_for(std::string_view path);

// The table function call that reads the file named by the parameter $1,
// with the first row taken as the headings. The CSV reader reads every
// column as text: typed by a sample of the first rows, a column of German
// codes would fail at the first "A-1010" further down, and "01067" or "1.0"
// would lose their form; the program converts values from that text itself.
std::string source_sql(const Source& source);

// The column names the reader reports for the file, in their order.
std::vector<ReportedColumn> read_headings(Session& session, const Source& source, const InputFile& file);

// Installs (a no-op once installed; the first time needs DuckDB's extension
// repository) and loads the "excel" extension that brings read_xlsx.
void load_spreadsheet_extension(Session& session);

// Turns the reader's failure on the file at `path` into a text a user can
// act on; the first paragraph of DuckDB's own message stays attached.
std::string explain_read_error(const std::string& message, const std::string& path);

}  // namespace pipeline
