#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "headings.hpp"
#include "input_file.hpp"
#include "map_row.hpp"
#include "reader.hpp"
#include "session.hpp"

namespace pipeline {

// The one query that reads the file (parameter $1) and aggregates its rows
// per postal code and territory, ordered by postal code and territory. Its
// columns are plz, gebiet, werte (the group's `wert_summe`, see
// value_sum.hpp), beschreibung, farbe, in this order. A missing field's
// cells are all NULL; without postal codes no row remains. Which of a
// group's descriptions and colours is taken is fixed (the least), so that
// the same file gives the same answer at every run.
std::string aggregate_sql(const Source& source, const Columns& columns);

// The rows of a list and the count of its value cells that are no number.
struct Aggregated {
  std::vector<MapRow> rows;
  uint64_t unread = 0;
};

// Runs the query on the file and fetches its rows. The session must have
// `wert_summe` registered (register_value_sum).
Aggregated aggregate(Session& session, const Source& source, const Columns& columns, const InputFile& file);

// The rows of a result of aggregate_sql, the values read by the column's
// one rule: its ambiguous cells ("1.500") are decimals when any cell of the
// column shows a decimal point or apostrophe grouping, and always in a
// workbook, whose number cells arrive as their stored text ("1.234" for the
// number 1.234); thousands otherwise. Missing texts become "".
Aggregated map_rows(QueryResult& result, Reader reader);

}  // namespace pipeline
