// The update offer's JSON text, byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "updater/offer.hpp"

namespace zelvo::updater {
namespace {

TEST(UpdateOffer, IsCompactWithVersionBeforeNotes) {
  EXPECT_EQ(offer_json("1.0.15", ""), R"({"version":"1.0.15","notes":""})");
  const std::string notes = "Zelvo Builder 1.0.15 - \"Neu\":\nSchnellere Suche";
  const std::string text = offer_json("1.0.15", notes);
  EXPECT_EQ(text, "{\"version\":\"1.0.15\",\"notes\":\"Zelvo Builder 1.0.15 - \\\"Neu\\\":\\nSchnellere Suche\"}");
  // Any JSON reader gets the texts back unchanged.
  const auto parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed.at("notes"), notes);
  EXPECT_EQ(parsed.size(), 2u);
}

}  // namespace
}  // namespace zelvo::updater
