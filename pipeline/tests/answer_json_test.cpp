/*
 * Checks the JSON writer at two levels: the helpers that append one string or one number to a
 * buffer, and answer_json, which builds the whole reply from map rows. Expected text is compared
 * byte for byte, so spacing and member order are part of the contract. Strings and numbers are
 * also read back by an independent parser, which catches output that is consistently wrong.
 */
#include "answer_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace pipeline {
namespace {

TEST(JsonString, EscapesOnlyWhatJsonRequires) {
  struct Case {
    const char* name;
    std::string text, json;
  };
  // The NUL case passes its length of 3, because building the string from the bare literal would
  // stop at the NUL and test only "a". Characters outside ASCII are expected unescaped, as is DEL,
  // since JSON demands escapes only below 0x20 and for the quote and backslash.
  const std::vector<Case> cases = {
      {"plain", "Nord", "\"Nord\""},
      {"empty", "", "\"\""},
      {"umlauts raw", "Süd-Ost Öhringen", "\"Süd-Ost Öhringen\""},
      {"emoji raw", "🚀", "\"🚀\""},
      {"line separator raw", "a\u2028b", "\"a\u2028b\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"short escapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {"NUL", std::string("a\0b", 3), "\"a\\u0000b\""},
      {"other controls", "\x01\x1f", "\"\\u0001\\u001f\""},
      {"DEL raw", "\x7f", "\"\x7f\""},
  };
  for (const Case& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json) << c.name;
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), c.text) << c.name;
  }
}

TEST(JsonNumber, ReadsBackAsTheSameDouble) {
  // The values include both zeros, the smallest subnormal and the largest double, where a fixed
  // number of digits would lose bits.
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      19.5,
                                      0.1,
                                      1.0 / 3.0,
                                      -1234.56,
                                      1e21,
                                      1e-7,
                                      5e-324,
                                      std::numeric_limits<double>::max(),
                                      12345678901234567890.0};
  for (double value : values) {
    std::string out;
    append_json_number(out, value);
    EXPECT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
    // -0.0 == 0.0 holds, so the comparison above would accept a lost minus sign; only the sign bit
    // tells them apart.
    EXPECT_EQ(std::signbit(std::strtod(out.c_str(), nullptr)), std::signbit(value)) << out;
    EXPECT_NO_THROW(nlohmann::json::parse(out)) << out;
  }
}

TEST(JsonNumber, ShortestForm) {
  struct Case {
    double value;
    const char* json;
  };
  // A whole number carries no fraction: 2.0 is written as 2, not 2.0.
  for (const Case& c : std::vector<Case>{{19.5, "19.5"}, {2.0, "2"}, {0.1, "0.1"}, {-3.25, "-3.25"}}) {
    std::string out;
    append_json_number(out, c.value);
    EXPECT_EQ(out, c.json);
  }
}

TEST(JsonNumber, NotFiniteIsNull) {
  // JSON has no literal for infinity or NaN, so null is the only valid way to write them.
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    std::string out;
    append_json_number(out, value);
    EXPECT_EQ(out, "null");
  }
}

TEST(Answer, MembersInOrderWithBlanks) {
  // The second row separates the two kinds of blank: a missing value becomes null, while empty
  // texts stay "".
  const std::vector<MapRow> rows = {{"10115", "Nord", 19.5, "Mitte", "#f00"}, {"A-1010", "", std::nullopt, "", ""}};
  EXPECT_EQ(answer_json(rows),
            "{\"karte\": [{\"plz\": \"10115\", \"gebiet\": \"Nord\", \"wert\": 19.5, \"beschreibung\": \"Mitte\", "
            "\"farbe\": \"#f00\"}, {\"plz\": \"A-1010\", \"gebiet\": \"\", \"wert\": null, \"beschreibung\": \"\", "
            "\"farbe\": \"\"}], \"standorte\": [], \"ungelesen\": 0}");
  EXPECT_EQ(answer_json({}), "{\"karte\": [], \"standorte\": [], \"ungelesen\": 0}");
  EXPECT_EQ(answer_json({}, 12), "{\"karte\": [], \"standorte\": [], \"ungelesen\": 12}");
}

TEST(Answer, AnOverflowingSumStaysValidJson) {
  // The infinity goes through the whole answer here; had it been written as inf, parse would throw
  // before the null check.
  const std::string text = answer_json({{"10115", "", std::numeric_limits<double>::infinity(), "", ""}});
  EXPECT_TRUE(nlohmann::json::parse(text)["karte"][0]["wert"].is_null()) << text;
}

}  // namespace
}  // namespace pipeline
