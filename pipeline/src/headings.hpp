#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pipeline {

// A column as the reader reports it: its name, and whether the reader typed
// it as a floating-point number (both readers are asked for text columns,
// so only a reader that types its columns anyway sets it).
struct ReportedColumn {
  std::string name;
  bool floating = false;
};

// One entry per distinct lower-cased heading, in the order of the file's
// columns. Headings that lower-case alike share the entry of the first of
// them, which holds the written form of the last.
struct Heading {
  std::string lower;
  std::string written;
  bool floating = false;  // of the column written so
};
using HeadingMap = std::vector<Heading>;

using LowerCase = std::function<std::string(const std::string&)>;

HeadingMap build_heading_map(const std::vector<ReportedColumn>& columns, const LowerCase& lower);

// A heading as an SQL identifier: in double quotes, each double quote inside
// doubled, so that no heading can end the identifier early.
std::string quote_identifier(std::string_view heading);

// The column finder: for each candidate in order of priority, the first
// heading (in map order) that contains it decides; so the candidate order
// goes before the column order. Null when no heading fits; the field's cells
// are then the SQL null constant in every row. A heading given as `taken`
// is passed over.
const Heading* col(const HeadingMap& headings, std::initializer_list<std::string_view> candidates,
                   const Heading* taken = nullptr);

// The SQL text of a column's cells, the column named by its quoted
// identifier; NULL for a missing cell or a missing column.
//
// DuckDB writes a whole floating-point number with ".0" ("10115.0"), and a
// typing reader types every number cell so; a spreadsheet shows such a cell as
// 10115, and the page matches postal codes by their digits. Whole numbers
// of a floating-point column are therefore written as integers; every other
// value keeps DuckDB's standard text form.
std::string cell_text(const Heading* heading);

// For each of the five fields of a map row, the SQL text of its cells.
struct Columns {
  std::string plz;
  std::string gebiet;
  std::string wert;
  std::string beschreibung;
  std::string farbe;
};

// A heading may serve several fields, but the postal-code column is never
// also the territory column: "PLZ-Gebiet" names codes, and taken as the
// territory it would make one territory of every code.
Columns find_columns(const HeadingMap& headings);

}  // namespace pipeline
