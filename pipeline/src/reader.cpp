/*
 * Chooses how DuckDB reads an input and puts its failures into words for the user. The ending of
 * the path decides the reader and the compression, and from these comes the table function call
 * that stands in the FROM clause of a query. The file itself is passed as the bound parameter $1,
 * so its path never becomes part of the SQL text. When reading fails, DuckDB's message is searched
 * for known phrases, and the first one that fits decides the German text and the exception type.
 */
#include "reader.hpp"

#include <algorithm>
#include <cctype>

#include "failure.hpp"

namespace pipeline {

// Only the last five characters count: "Liste.XLSX" gives the tail ".XLSX", which matches, while
// "Liste.xls" gives "e.xls" and goes to the CSV reader.
Reader reader_for(std::string_view path) {
  // ".xlsx" is ASCII, and no other character lower-cases to one of its
  // letters, so comparing ASCII letters case-blind is the full rule.
  constexpr std::string_view ending = ".xlsx";
  // A shorter path would make the subtraction below wrap around, and substr would throw.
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

// A workbook gets no compression argument. For a CSV source without a known ending the argument is
// left out altogether, so the call is just the two common options.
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
    // LIMIT 0 yields the column names and types without any rows. Bad bytes or broken lines
    // further down may therefore show only when the rows themselves are read.
    QueryResult result = session.query("SELECT * FROM " + source_sql(source) + " LIMIT 0", {file.reader_path()}, step);
    std::vector<ReportedColumn> columns;
    for (idx_t i = 0; i < duckdb_column_count(result.get()); ++i) {
      const duckdb_type type = duckdb_column_type(result.get(), i);
      columns.push_back({duckdb_column_name(result.get(), i), type == DUCKDB_TYPE_DOUBLE || type == DUCKDB_TYPE_FLOAT});
    }
    return columns;
  } catch (const OutOfMemory&) {
    // OutOfMemory derives from Failure, so this handler must stand before the next one; otherwise
    // a lack of memory would be reported as an unreadable file.
    throw;
  } catch (const Failure& failure) {
    fail_reading(step, failure.what(), file.path(), source.reader);
  }
}

void load_spreadsheet_extension(Session& session) {
  const std::string step = "Excel-Erweiterung laden";
  try {
    // Installing and loading have separate handlers so that the user learns which of the two
    // failed; only the first can be cured by an internet connection.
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

namespace {

// The number behind `label` in DuckDB's message ("CSV Error on Line: 30002"),
// or "" when it has none.
std::string number_after(const std::string& message, const std::string& label) {
  const std::size_t at = message.find(label);
  if (at == std::string::npos) return {};
  // `end` starts right behind the label and runs over the digits. For "Line: 30002 x" and the
  // label "Line: " the result is "30002"; a label followed by no digit gives "", the same as a
  // missing label.
  std::size_t end = at + label.size();
  while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) ++end;
  return message.substr(at + label.size(), end - at - label.size());
}

}  // namespace

std::string not_a_text_list(const std::string& path) {
  return "Die Datei " + path +
         " ist keine Textliste, sondern vermutlich eine Arbeitsmappe im alten .xls-Format oder eine andere "
         "Binärdatei. Bitte als .xlsx, „CSV UTF-8“, „CSV (Trennzeichen-getrennt)“ oder „Unicode-Text“ speichern "
         "und erneut importieren.";
}

// The order of the checks matters: the specific causes come first and the broad words "sniffing"
// and "dialect" last, so a message that names a cell count and also a dialect gets the text about
// the cells. The phrases are DuckDB's own wording; if one no longer matches, the failure falls
// through to the general text at the end.
void fail_reading(const std::string& step, const std::string& message, const std::string& path, Reader reader) {
  const std::string line = number_after(message, "CSV Error on Line: ");
  const std::string in_line = line.empty() ? "" : " (Zeile " + line + ")";
  if (reader == Reader::Xlsx)
    throw Failure(step, "Die Arbeitsmappe " + path +
                            " kann nicht gelesen werden. Bitte in der Tabellenkalkulation öffnen, erneut als .xlsx "
                            "speichern und noch einmal importieren.");
  if (message.find("not utf-8 encoded") != std::string::npos || message.find("Invalid unicode") != std::string::npos)
    throw NotUtf8Text(step, "Die Datei " + path +
                                " mischt Zeichenkodierungen: Sie beginnt als UTF-8-Text, enthält aber weiter hinten" +
                                in_line +
                                " Zeichen in einer anderen Kodierung. Bitte als „CSV UTF-8“ speichern und erneut "
                                "importieren.");
  // Both numbers are needed for this text. A message with "Expected Number of Columns: 5 Found: 3"
  // gives "5" and "3", and the user reads that the line has 3 cells and the heading row 5.
  const std::string expected = number_after(message, "Expected Number of Columns: ");
  const std::string found = number_after(message, " Found: ");
  if (!expected.empty() && !found.empty())
    throw Failure(step, "Die Datei " + path + " kann nicht gelesen werden: Zeile " + (line.empty() ? "?" : line) +
                            " hat " + found + " Zellen, die Überschriftenzeile " + expected +
                            ". Bitte die Zeile prüfen (etwa ein Trennzeichen oder Anführungszeichen zu viel).");
  if (message.find("unterminated quote") != std::string::npos)
    throw Failure(step, "Die Datei " + path + " kann nicht gelesen werden: In Zeile " + (line.empty() ? "?" : line) +
                            " wird ein Anführungszeichen nicht geschlossen.");
  if (message.find("sniffing") != std::string::npos || message.find("dialect") != std::string::npos)
    throw Failure(step, "Die Datei " + path +
                            " kann nicht als Liste gelesen werden: Trennzeichen und Spalten sind nicht zu erkennen. "
                            "Bitte als CSV (mit Semikolon, Komma oder Tabulator getrennt) oder als .xlsx speichern "
                            "und erneut importieren.");
  throw Failure(step, "Die Datei " + path + " kann nicht gelesen werden" + in_line +
                          ". Bitte als „CSV UTF-8“ oder als .xlsx speichern und erneut importieren.");
}

}  // namespace pipeline
