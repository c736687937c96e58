// The update offer's JSON text, byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "commands/updater_offer.hpp"

namespace zelvo::updater {
namespace {

TEST(UpdateOffer, EscapesExactlyWhatJsonRequires) {
  struct Case {
    std::string text, json;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain 1.0.15", "\"plain 1.0.15\""},
      {"\"zitiert\"", "\"\\\"zitiert\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {std::string("\0\x01\x1f\x0b", 4), "\"\\u0000\\u0001\\u001f\\u000b\""},
      {"Größe für Österreich – ok", "\"Größe für Österreich – ok\""},
      {"a/b\x7f", "\"a/b\x7f\""},
      {"🗺", "\"🗺\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(UpdateOffer, IsCompactWithVersionBeforeNotes) {
  // Empty notes still appear as a key with an empty text, and no blanks are allowed between the
  // parts.
  EXPECT_EQ(offer_json("1.0.15", ""), R"({"version":"1.0.15","notes":""})");
  const std::string notes = "Zelvo Builder 1.0.15 - \"Neu\":\nSchnellere Suche";
  const std::string text = offer_json("1.0.15", notes);
  EXPECT_EQ(text, "{\"version\":\"1.0.15\",\"notes\":\"Zelvo Builder 1.0.15 - \\\"Neu\\\":\\nSchnellere Suche\"}");
  // Any JSON reader gets the texts back unchanged.
  const auto parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed.at("notes"), notes);
  // Exactly two keys: a further field in the offer must be added here on purpose.
  EXPECT_EQ(parsed.size(), 2u);
}

}  // namespace
}  // namespace zelvo::updater
