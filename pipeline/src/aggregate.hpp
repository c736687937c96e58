#pragma once
#include <string>
#include <vector>

#include "headings.hpp"
#include "input_file.hpp"
#include "map_row.hpp"
#include "reader.hpp"
#include "session.hpp"

namespace pipeline {

// The one query that reads the file (parameter $1) and aggregates its rows
// per postal code and territory, ordered by postal code. Its columns are
// plz, gebiet, wert, beschreibung, farbe, in this order. A missing field's
// cells are all NULL; without postal codes no row remains.
std::string aggregate_sql(const Source& source, const Columns& columns);

// The number a value cell's text (the SQL text `cell`) stands for, as a
// DOUBLE, NULL when it is none. A German number with thousands points
// (optional sign, one to three digits not starting with 0, groups of "." and
// three digits, optionally "," and decimals: "1.500", "-1.250", "1.234,56")
// loses its points and takes its comma as the decimal mark; any other text
// takes a comma as the decimal mark ("12,5", "1.5", "0.125").
std::string value_sql(const std::string& cell);

// Runs the query on the file and fetches its rows.
std::vector<MapRow> aggregate(Session& session, const Source& source, const Columns& columns, const InputFile& file);

// The rows of a result of aggregate_sql; missing texts become "".
std::vector<MapRow> map_rows(Result& result);

}  // namespace pipeline
