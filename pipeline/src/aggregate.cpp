#include "aggregate.hpp"

#include "failure.hpp"

namespace pipeline {

namespace {

// What the page strips from a value before reading it: every white space
// (JavaScript's \s: tabs, line breaks, the no-break and narrow no-break
// spaces a spreadsheet groups digits with) and the apostrophe of Swiss
// grouping, then a euro sign at either end ("1.234,56 €").
std::string cleaned_sql(const std::string& cell) {
  return "regexp_replace(regexp_replace(" + cell +
         ", '[\\t\\n\\x{0B}\\f\\r\\p{Zs}\\x{2028}\\x{2029}\\x{FEFF}'']', '', 'g'), '^€|€$', '', 'g')";
}

std::string matches(const std::string& text, const std::string& pattern) {
  return "regexp_full_match(" + text + ", '[+-]?(" + pattern + ")')";
}

// "1500." and "-.5" as DuckDB's cast reads them: digits on both sides.
std::string double_sql(const std::string& plain) {
  return "TRY_CAST(regexp_replace(regexp_replace(" + plain + ", '\\.$', '.0'), '^([+-]?)\\.', '\\10.') AS DOUBLE)";
}

}  // namespace

std::string value_sql(const std::string& cell, Reader reader) {
  const std::string t = cleaned_sql(cell);
  // A workbook's number cells arrive as their stored text ("1.234" for the
  // number 1.234): one group of three behind a point is a decimal there.
  const std::string one_point_group = reader == Reader::Xlsx ? "" : "[1-9][0-9]{0,2}(\\.[0-9]{3})+(,[0-9]+)?|";
  // Points group thousands: "1.500", "1.234.567", "1.234,56", "1.500,".
  const std::string points =
      matches(t, one_point_group + "[0-9]{1,3}(\\.[0-9]{3}){2,}|[0-9]{1,3}(\\.[0-9]{3})+,[0-9]*");
  // Commas group thousands: "1,234,567", "1,234.5".
  const std::string commas = matches(t, "[0-9]{1,3}(,[0-9]{3}){2,}|[0-9]{1,3}(,[0-9]{3})+\\.[0-9]*");
  // One separator at most is the decimal mark: "12,5", "1.5", ",5", "7".
  const std::string single = matches(t, "[0-9]+[.,]?[0-9]*|[.,][0-9]+");
  return "CASE WHEN " + points + " THEN " + double_sql("replace(replace(" + t + ", '.', ''), ',', '.')") + " WHEN " +
         commas + " THEN " + double_sql("replace(" + t + ", ',', '')") + " WHEN " + single + " THEN " +
         double_sql("replace(" + t + ", ',', '.')") +
         // Anything else as DuckDB reads it, so that a stored number in
         // exponent form ("1.5E-7") still counts.
         " ELSE TRY_CAST(replace(" + cell + ", ',', '.') AS DOUBLE) END";
}

std::string aggregate_sql(const Source& source, const Columns& c) {
  // What does not convert to a number is no value.
  // A value that converts to infinity or NaN ("inf", "nan", "1e400") would
  // make the sum unwritable as JSON, so it stays out of the sum as well.
  return "SELECT plz, gebiet,"
         " sum(wert) FILTER (WHERE isfinite(wert)) AS wert,"
         " any_value(beschreibung) AS beschreibung,"
         " any_value(farbe) AS farbe"
         " FROM (SELECT"
         " trim(" +
         c.plz +
         ") AS plz,"
         " " +
         c.gebiet +
         " AS gebiet,"
         " " +
         value_sql(c.wert, source.reader) +
         " AS wert,"
         " " +
         c.beschreibung +
         " AS beschreibung,"
         " " +
         c.farbe +
         " AS farbe"
         " FROM " +
         source_sql(source) + " WHERE " + c.plz +
         " IS NOT NULL) AS cells"
         " GROUP BY plz, gebiet"
         " ORDER BY plz";
}

std::vector<MapRow> aggregate(Session& session, const Source& source, const Columns& columns, const InputFile& file) {
  const std::string step = "Datei auswerten";
  Result result;
  try {
    result = session.query(aggregate_sql(source, columns), {file.reader_path()}, step);
  } catch (const OutOfMemory&) {
    throw;
  } catch (const Failure& failure) {
    throw Failure(step, explain_read_error(failure.what(), file.path()));
  }
  return map_rows(result);
}

namespace {

std::string text_at(duckdb_vector vector, idx_t row) {
  uint64_t* validity = duckdb_vector_get_validity(vector);
  if (validity && !duckdb_validity_row_is_valid(validity, row)) return {};
  auto* strings = static_cast<duckdb_string_t*>(duckdb_vector_get_data(vector));
  return std::string(duckdb_string_t_data(&strings[row]), duckdb_string_t_length(strings[row]));
}

std::optional<double> number_at(duckdb_vector vector, idx_t row) {
  uint64_t* validity = duckdb_vector_get_validity(vector);
  if (validity && !duckdb_validity_row_is_valid(validity, row)) return std::nullopt;
  return static_cast<const double*>(duckdb_vector_get_data(vector))[row];
}

}  // namespace

std::vector<MapRow> map_rows(Result& result) {
  std::vector<MapRow> rows;
  rows.reserve(duckdb_row_count(result.get()));
  for (;;) {
    duckdb_data_chunk chunk = duckdb_fetch_chunk(*result.get());
    if (!chunk) break;
    const idx_t size = duckdb_data_chunk_get_size(chunk);
    duckdb_vector plz = duckdb_data_chunk_get_vector(chunk, 0);
    duckdb_vector gebiet = duckdb_data_chunk_get_vector(chunk, 1);
    duckdb_vector wert = duckdb_data_chunk_get_vector(chunk, 2);
    duckdb_vector beschreibung = duckdb_data_chunk_get_vector(chunk, 3);
    duckdb_vector farbe = duckdb_data_chunk_get_vector(chunk, 4);
    for (idx_t row = 0; row < size; ++row) {
      rows.push_back({text_at(plz, row), text_at(gebiet, row), number_at(wert, row), text_at(beschreibung, row),
                      text_at(farbe, row)});
    }
    duckdb_destroy_data_chunk(&chunk);
  }
  return rows;
}

}  // namespace pipeline
