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

// Turns the reader's failure (DuckDB's `message`) on the file at `path`
// into a German text a user can act on, without DuckDB's own wording, and
// throws it under `step`: as NotUtf8Text when the file is no UTF-8 text.
[[noreturn]] void fail_reading(const std::string& step, const std::string& message, const std::string& path,
                               Reader reader);

// The text for a file that is no list of text at all.
std::string not_a_text_list(const std::string& path);

}  // namespace pipeline
