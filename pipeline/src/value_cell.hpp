#pragma once
#include <string_view>

namespace pipeline {

// How one value cell reads, before the column it stands in is known.
//
// A German list writes "1.500" for fifteen hundred, a Swiss one "2.125" for
// two and an eighth; the cell alone cannot tell which. Such a cell is
// `Ambiguous`: `value` holds its thousands reading (1500), and its decimal
// reading is always that divided by 1000. The column decides: a column in
// which any cell shows a point decimal that cannot be a thousands group
// ("12.75", "0.125", "1,234.5") or apostrophe grouping ("1'234.56") reads
// its ambiguous cells as decimals, any other column as thousands.
struct ValueCell {
  enum class Kind { Empty, Unread, Number, Ambiguous };
  Kind kind = Kind::Empty;
  double value = 0;
  bool contrary = false;  // shows the decimal point or apostrophe grouping
};

// Reads a cell's text: spaces (JavaScript's white space, the no-break and
// narrow no-break spaces among them) count nowhere, apostrophes (' and ’)
// only as grouping; a currency ("€", "EUR", "CHF", in capitals) may stand before or
// after the number, a sign ("-", "+", "−") before or after the number or the
// currency, a percent sign after it ("25 %" is 0.25). The number itself:
// points grouping thousands with an optional decimal comma ("1.234,56",
// "1.500.000"), commas grouping with a decimal point ("1,234,567",
// "1,234.5"), one separator as the decimal mark ("12,5", "0.125"), or an
// exponent form ("1,5E-7"). A text that is empty after the spaces is
// `Empty`; anything else that is no finite number is `Unread`.
ValueCell read_value_cell(std::string_view text);

}  // namespace pipeline
