#pragma once
#include <duckdb.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace pipeline {

// The SQL aggregate `wert_summe(text)`: reads each value cell of a group
// (read_value_cell) and sums them exactly. Its result is a BLOB that
// summary_of turns back into a ValueSummary, since the column's reading of
// its ambiguous cells is known only once every group is summed.
constexpr const char* value_sum_function = "wert_summe";

// Registers `wert_summe` on the connection; false when DuckDB refuses it.
bool register_value_sum(duckdb_connection connection);

struct ValueSummary {
  // The group's sum with its ambiguous cells read as thousands, and as
  // decimals; missing when no cell of the group is a number.
  std::optional<double> as_thousands;
  std::optional<double> as_decimals;
  bool contrary = false;  // a cell shows the decimal point or apostrophes
  uint64_t unread = 0;    // cells that are not empty and no number
};

// The summary of one result of `wert_summe`; a NULL result is an empty
// group.
ValueSummary summary_of(std::string_view blob);

}  // namespace pipeline
