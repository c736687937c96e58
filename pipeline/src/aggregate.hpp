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
// DOUBLE, NULL when it is none: read as the page's import panel reads a
// value text, so that a list gives the same values both ways. Spaces, the
// Swiss apostrophe and a euro sign at either end do not count; a German
// number with thousands points ("1.500", "-1.250", "1.234,56") loses its
// points and takes its comma as the decimal mark; a separator that repeats,
// or stands before the other one, groups thousands ("1,234,567",
// "1.500,"); one separator alone is the decimal mark ("12,5", "1.5",
// "0.125"); any other text is read by DuckDB's tolerant cast after its
// commas are turned into points. In a workbook (`Reader::Xlsx`) a single
// point group stays a decimal ("1.500" is 1.5), as number cells arrive as
// their stored text.
std::string value_sql(const std::string& cell, Reader reader = Reader::Csv);

// Runs the query on the file and fetches its rows.
std::vector<MapRow> aggregate(Session& session, const Source& source, const Columns& columns, const InputFile& file);

// The rows of a result of aggregate_sql; missing texts become "".
std::vector<MapRow> map_rows(Result& result);

}  // namespace pipeline
