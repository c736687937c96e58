#include "aggregate.hpp"

#include "failure.hpp"

namespace pipeline {

std::string value_sql(const std::string& cell) {
    // DuckDB's cast ignores spaces around a number; the rule does as well.
    const std::string trimmed = "trim(" + cell + ")";
    return "CASE WHEN regexp_full_match(" + trimmed + ", '[+-]?[1-9][0-9]{0,2}(\\.[0-9]{3})+(,[0-9]+)?')"
           " THEN TRY_CAST(replace(replace(" + trimmed + ", '.', ''), ',', '.') AS DOUBLE)"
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
           " trim(" + c.plz + ") AS plz,"
           " " + c.gebiet + " AS gebiet,"
           " " + value_sql(c.wert) + " AS wert,"
           " " + c.beschreibung + " AS beschreibung,"
           " " + c.farbe + " AS farbe"
           " FROM " + source_sql(source) +
           " WHERE " + c.plz + " IS NOT NULL) AS cells"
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
            rows.push_back({text_at(plz, row), text_at(gebiet, row), number_at(wert, row),
                            text_at(beschreibung, row), text_at(farbe, row)});
        }
        duckdb_destroy_data_chunk(&chunk);
    }
    return rows;
}

}  // namespace pipeline
