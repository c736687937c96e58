/*
 * Checks percent decoding byte by byte, with hex digits of either case.
 */
#include "text/percent.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelvo::text {
namespace {

// In `%%41` the first sign has no two hex digits after it and stays; decoding resumes at the
// second, giving `%A`.
TEST(PercentDecode, BytesAsNamedAndBrokenEscapesAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"a%20b", "a b"},     {"%C3%A4%c3%a4", "\xC3\xA4\xC3\xA4"},
      {"%FF", "\xFF"},  // bytes: repairing them is the caller's choice
      {"%", "%"},           {"%2", "%2"},
      {"%G0%0G", "%G0%0G"}, {"100%", "100%"},
      {"%%41", "%A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode_bytes(in), out) << in;
}

}  // namespace
}  // namespace zelvo::text
