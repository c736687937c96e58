#include "aggregate.hpp"

#include "failure.hpp"
#include "value_sum.hpp"

namespace pipeline {

std::string aggregate_sql(const Source& source, const Columns& c) {
  return std::string("SELECT plz, gebiet, ") + value_sum_function +
         "(wert) AS werte,"
         " min(beschreibung) AS beschreibung,"
         " min(farbe) AS farbe"
         " FROM (SELECT"
         " trim(" +
         c.plz +
         ") AS plz,"
         " " +
         c.gebiet +
         " AS gebiet,"
         " " +
         c.wert +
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
         " ORDER BY plz, gebiet NULLS FIRST";
}

Aggregated aggregate(Session& session, const Source& source, const Columns& columns, const InputFile& file) {
  const std::string step = "Datei auswerten";
  QueryResult result;
  try {
    result = session.query(aggregate_sql(source, columns), {file.reader_path()}, step);
  } catch (const OutOfMemory&) {
    throw;
  } catch (const Failure& failure) {
    fail_reading(step, failure.what(), file.path(), source.reader);
  }
  return map_rows(result, source.reader);
}

namespace {

std::string text_at(duckdb_vector vector, idx_t row) {
  uint64_t* validity = duckdb_vector_get_validity(vector);
  if (validity && !duckdb_validity_row_is_valid(validity, row)) return {};
  auto* strings = static_cast<duckdb_string_t*>(duckdb_vector_get_data(vector));
  return std::string(duckdb_string_t_data(&strings[row]), duckdb_string_t_length(strings[row]));
}

}  // namespace

Aggregated map_rows(QueryResult& result, Reader reader) {
  Aggregated out;
  std::vector<ValueSummary> values;
  out.rows.reserve(duckdb_row_count(result.get()));
  for (;;) {
    duckdb_data_chunk chunk = duckdb_fetch_chunk(*result.get());
    if (!chunk) break;
    const idx_t size = duckdb_data_chunk_get_size(chunk);
    duckdb_vector plz = duckdb_data_chunk_get_vector(chunk, 0);
    duckdb_vector gebiet = duckdb_data_chunk_get_vector(chunk, 1);
    duckdb_vector werte = duckdb_data_chunk_get_vector(chunk, 2);
    duckdb_vector beschreibung = duckdb_data_chunk_get_vector(chunk, 3);
    duckdb_vector farbe = duckdb_data_chunk_get_vector(chunk, 4);
    for (idx_t row = 0; row < size; ++row) {
      out.rows.push_back(
          {text_at(plz, row), text_at(gebiet, row), std::nullopt, text_at(beschreibung, row), text_at(farbe, row)});
      values.push_back(summary_of(text_at(werte, row)));
    }
    duckdb_destroy_data_chunk(&chunk);
  }
  bool decimals = reader == Reader::Xlsx;
  for (const ValueSummary& value : values) decimals |= value.contrary;
  for (std::size_t i = 0; i < values.size(); ++i) {
    out.rows[i].wert = decimals ? values[i].as_decimals : values[i].as_thousands;
    out.unread += values[i].unread;
  }
  return out;
}

}  // namespace pipeline
