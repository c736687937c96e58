/*
 * Turns the column names a reader reports into the SQL expressions that fetch a map row's five
 * fields. The names are first folded into a heading map keyed by their lower-cased form; each
 * field then picks a heading by substring search, and the heading's written form becomes a quoted
 * cast to text. The pointers passed between these steps point into the map, so it must stay
 * unchanged meanwhile.
 */
#include "headings.hpp"

#include <algorithm>

namespace pipeline {

HeadingMap build_heading_map(const std::vector<ReportedColumn>& columns, const LowerCase& lower) {
  HeadingMap map;
  for (const ReportedColumn& column : columns) {
    std::string key = lower(column.name);
    auto same = std::find_if(map.begin(), map.end(), [&](const Heading& h) { return h.lower == key; });
    if (same != map.end()) {
      same->written = column.name;
      same->floating = column.floating;
    } else {
      map.push_back({std::move(key), column.name, column.floating});
    }
  }
  return map;
}

std::string quote_identifier(std::string_view heading) {
  std::string quoted = "\"";
  for (char c : heading) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// `taken` is compared by address, so it must point into this same map.
const Heading* col(const HeadingMap& headings, std::initializer_list<std::string_view> candidates,
                   const Heading* taken) {
  for (std::string_view candidate : candidates)
    for (const Heading& heading : headings)
      if (&heading != taken && heading.lower.find(candidate) != std::string::npos) return &heading;
  return nullptr;
}

std::string cell_text(const Heading* heading) {
  if (!heading) return "CAST(NULL AS VARCHAR)";
  const std::string c = quote_identifier(heading->written);
  if (!heading->floating) return "CAST(" + c + " AS VARCHAR)";
  // Beyond 1e15 a double no longer holds every integer, and the cast to
  // BIGINT would overflow near 1e19; such values keep DuckDB's own form,
  // as do fractions, infinities and NaN.
  return "CASE WHEN " + c + " = trunc(" + c + ") AND abs(" + c + ") < 1e15 THEN CAST(CAST(" + c +
         " AS BIGINT) AS VARCHAR) ELSE CAST(" + c + " AS VARCHAR) END";
}

Columns find_columns(const HeadingMap& headings) {
  // Without a postal-code heading `plz` is null and nothing is passed over. With "PLZ-Gebiet" as
  // the only column, the territory finds no heading and becomes the NULL constant.
  const Heading* plz = col(headings, {"plz", "postleit"});
  return {
      cell_text(plz),
      cell_text(col(headings, {"gebiet"}, plz)),
      cell_text(col(headings, {"wert", "umsatz", "anzahl"})),
      cell_text(col(headings, {"beschreibung", "bemerkung"})),
      cell_text(col(headings, {"farbe"})),
  };
}

}  // namespace pipeline
