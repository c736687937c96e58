#include "reader.hpp"

#include <algorithm>
#include <cctype>

#include "failure.hpp"

namespace pipeline {

Reader reader_for(std::string_view path) {
  // ".xlsx" is ASCII, and no other character lower-cases to one of its
  // letters, so comparing ASCII letters case-blind is the full rule.
  constexpr std::string_view ending = ".xlsx";
  if (path.size() < ending.size()) return Reader::Csv;
  const std::string_view tail = path.substr(path.size() - ending.size());
  const bool workbook = std::equal(tail.begin(), tail.end(), ending.begin(),
                                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return workbook ? Reader::Xlsx : Reader::Csv;
}

Compression compression_for(std::string_view path) {
  if (path.ends_with(".gz")) return Compression::Gzip;
  if (path.ends_with(".zst")) return Compression::Zstd;
  return Compression::None;
}

Source source_for(std::string_view path) { return {reader_for(path), compression_for(path)}; }

std::string source_sql(const Source& source) {
  if (source.reader == Reader::Xlsx) return "read_xlsx($1, header = true, all_varchar = true)";
  const char* const compression = source.compression == Compression::Gzip   ? ", compression = 'gzip'"
                                  : source.compression == Compression::Zstd ? ", compression = 'zstd'"
                                                                            : "";
  return std::string("read_csv_auto($1, header = true, all_varchar = true") + compression + ")";
}

std::vector<ReportedColumn> read_headings(Session& session, const Source& source, const InputFile& file) {
  const std::string step = "Datei lesen";
  try {
    Result result = session.query("SELECT * FROM " + source_sql(source) + " LIMIT 0", {file.reader_path()}, step);
    std::vector<ReportedColumn> columns;
    for (idx_t i = 0; i < duckdb_column_count(result.get()); ++i) {
      const duckdb_type type = duckdb_column_type(result.get(), i);
      columns.push_back({duckdb_column_name(result.get(), i), type == DUCKDB_TYPE_DOUBLE || type == DUCKDB_TYPE_FLOAT});
    }
    return columns;
  } catch (const OutOfMemory&) {
    throw;
  } catch (const Failure& failure) {
    throw Failure(step, explain_read_error(failure.what(), file.path()));
  }
}

void load_spreadsheet_extension(Session& session) {
  const std::string step = "Excel-Erweiterung laden";
  try {
    session.execute("INSTALL excel", step);
  } catch (const Failure& failure) {
    throw Failure(step,
                  "Die Excel-Erweiterung von DuckDB ist nicht installiert und konnte nicht installiert werden "
                  "(beim ersten Mal ist eine Internetverbindung nötig). Bitte die Datei als CSV UTF-8 speichern "
                  "oder den eingebauten Import verwenden. Details: " +
                      std::string(failure.what()));
  }
  try {
    session.execute("LOAD excel", step);
  } catch (const Failure& failure) {
    throw Failure(
        step, "Die Excel-Erweiterung von DuckDB konnte nicht geladen werden. Details: " + std::string(failure.what()));
  }
}

std::string explain_read_error(const std::string& message, const std::string& path) {
  // The reader's option dump after the first paragraph means nothing to a
  // user; the first paragraph holds the kind of error, the line and why.
  const std::string details = message.substr(0, message.find("\n\n"));
  if (message.find("not utf-8 encoded") != std::string::npos || message.find("Invalid unicode") != std::string::npos) {
    return "Die Datei " + path +
           " ist nicht als UTF-8-Text gespeichert (vermutlich Windows-1252/ANSI, wie Excel "
           "„CSV (Trennzeichen-getrennt)“ speichert, oder eine Arbeitsmappe im alten .xls-Format). Bitte als "
           "„CSV UTF-8“ oder .xlsx speichern und erneut importieren. Details: " +
           details;
  }
  return "Die Datei " + path + " kann nicht gelesen werden. Details: " + details;
}

}  // namespace pipeline
