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
std::string aggregate_sql(Reader reader, const Columns& columns);

// Runs the query on the file and fetches its rows.
std::vector<MapRow> aggregate(Session& session, Reader reader, const Columns& columns, const InputFile& file);

// The rows of a result of aggregate_sql; missing texts become "".
std::vector<MapRow> map_rows(Result& result);

}  // namespace pipeline
