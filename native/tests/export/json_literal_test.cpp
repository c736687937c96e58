// Hand-written JSON string literals, byte for byte.
#include "export/json_literal.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelvo::commands {
namespace {

TEST(JsonStringLiteral, EscapesOnlyQuoteBackslashAndControls) {
  const struct {
    std::string text, want;
  } cases[] = {
      {"", "\"\""},
      {"plain 1.0.15", "\"plain 1.0.15\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {std::string("\0\x01\x1f\x0b", 4), "\"\\u0000\\u0001\\u001f\\u000b\""},
      {"a/b\x7f \u0085 \u2028", "\"a/b\x7f \u0085 \u2028\""},  // no control below U+0020: unchanged
      {"Jürgen · Größe für Österreich – 🗺️", "\"Jürgen · Größe für Österreich – 🗺️\""},
      {"/ </script>", "\"/ </script>\""},  // "</" is the baking's business
  };
  for (const auto& c : cases) EXPECT_EQ(json_string_literal(c.text), c.want) << c.want;
}

}  // namespace
}  // namespace zelvo::commands
