/*
 * Pins the JSON text that hands a file path to the pipeline program, byte for byte. The table
 * covers escaping and the replacement of bytes that are not UTF-8, and each result is parsed again
 * to show that it stays readable.
 */
#include "process/pipeline_request.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zelvo::commands {
namespace {

using namespace std::string_literals;

TEST(PipelineRequest, IsOneCompactObjectWithTheEscapedPath) {
  struct Case {
    const char* what;
    std::string path;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"plain", "/home/anna/Kunden.csv", R"({"input":"/home/anna/Kunden.csv"})"},
      {"blanks stay", "/home/anna/Meine Kunden 2026.xlsx", R"({"input":"/home/anna/Meine Kunden 2026.xlsx"})"},
      {"quotes and backslashes", R"(/tmp/"Liste"\a\\b.csv)", R"({"input":"/tmp/\"Liste\"\\a\\\\b.csv"})"},
      {"control characters", "/tmp/a\nb\tc\rd\x01\x1f\x7f.csv",
       "{\"input\":\"/tmp/a\\nb\\tc\\rd\\u0001\\u001f\x7f.csv\"}"},
      {"non-ASCII as itself", "/home/jürgen/Größe €/Kunden 🗺.csv",
       "{\"input\":\"/home/jürgen/Größe €/Kunden 🗺.csv\"}"},
      {"a lone byte",
       "/tmp/K\xfc"
       "ste.csv",
       "{\"input\":\"/tmp/K\xEF\xBF\xBDste.csv\"}"},
      {"a cut sequence", "/tmp/\xc3.csv", "{\"input\":\"/tmp/\xEF\xBF\xBD.csv\"}"},
      {"an overlong slash", "/tmp/\xc0\xaf.csv", "{\"input\":\"/tmp/\xEF\xBF\xBD\xEF\xBF\xBD.csv\"}"},
      {"an encoded surrogate", "/tmp/\xed\xa0\x80.csv",
       "{\"input\":\"/tmp/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.csv\"}"},
      {"empty", "", R"({"input":""})"},
  };
  for (const auto& c : cases) {
    const std::string request = pipeline_request(c.path);
    EXPECT_EQ(request, c.want) << c.what;
    // Whatever the path, the program can read it back.
    const auto parsed = nlohmann::json::parse(request, nullptr, false);
    // With exceptions switched off, a text that does not parse gives a discarded value, which is
    // no object. The test then stops here, before the member lookup below.
    ASSERT_TRUE(parsed.is_object()) << c.what;
    EXPECT_EQ(parsed.size(), 1u) << c.what;
    EXPECT_TRUE(parsed["input"].is_string()) << c.what;
  }
}

// The s suffix matters: without it the literal would end at the NUL and the test would only see
// "/tmp/a".
TEST(PipelineRequest, KeepsANulInThePath) {
  // Not a path the system hands out, but nothing may cut the text short.
  EXPECT_EQ(pipeline_request("/tmp/a\0b"s), R"({"input":"/tmp/a\u0000b"})");
}

}  // namespace
}  // namespace zelvo::commands
