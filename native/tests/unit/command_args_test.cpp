/*
 * Pins how one text argument is read from a command's JSON arguments. Accepted texts come back
 * unchanged; a missing key and a value of the wrong type each give a full error sentence that
 * names key and command.
 */
#include "shell/command_args.hpp"

#include <gtest/gtest.h>

namespace zelvo::shell {
namespace {

// Returns the error text, or "<accepted>" when the read succeeds, so that a wrongly accepted
// argument shows up plainly in the comparison.
std::string rejection(const Json& args, std::string_view key = "filename") {
  auto r = read_text_arg("save_export_file", key, args);
  return r.ok() ? "<accepted>" : r.error();
}

TEST(ReadTextArg, AcceptsTextsExactlyAsGiven) {
  // A braced pair whose first part is a string becomes a JSON object with that member. The
  // explicit length 3 keeps the NUL and the "b" behind it.
  const struct {
    Json args;
    std::string want;
  } cases[] = {
      {{{"filename", "Zelvo_karte.png"}}, "Zelvo_karte.png"},
      {{{"filename", ""}}, ""},
      {{{"filename", "Zelvo_äöü 🗺.png"}}, "Zelvo_äöü 🗺.png"},
      {{{"filename", std::string("a\0b", 3)}}, std::string("a\0b", 3)},
      // Members the command does not read change nothing.
      {{{"filename", "x"}, {"extra", 5}, {"Filename", "y"}}, "x"},
  };
  for (const auto& c : cases) {
    auto r = read_text_arg("save_export_file", "filename", c.args);
    ASSERT_TRUE(r.ok()) << c.args.dump();
    EXPECT_EQ(r.value(), c.want);
  }
}

TEST(ReadTextArg, MissingKeyNamesKeyAndCommand) {
  const std::string missing =
      "invalid args `filename` for command `save_export_file`: command save_export_file missing "
      "required key filename";
  // Keys are exact and case-sensitive; an argument object that is no object
  // has no keys at all.
  for (const Json& args : {Json::object(), Json{{"Filename", "x"}}, Json{{"fileName", "x"}}, Json(nullptr),
                           Json::array({"filename"}), Json("filename"), Json(3)}) {
    // The array and the plain string contain the word "filename" only as a value, so they get the
    // same message as an empty object.
    EXPECT_EQ(rejection(args), missing) << args.dump();
  }
}

TEST(ReadTextArg, WrongTypeDescribesTheValueFound) {
  // Booleans and numbers are quoted with their value; null, arrays and objects are named by kind
  // alone. A key that is present with null counts as a wrong type and not as missing.
  const struct {
    Json value;
    std::string found;
  } cases[] = {
      {nullptr, "null"},
      {true, "boolean `true`"},
      {false, "boolean `false`"},
      {5, "integer `5`"},
      {-7, "integer `-7`"},
      {1.5, "floating point `1.5`"},
      {Json::array({1, 2}), "sequence"},
      {Json::object({{"a", 1}}), "map"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        rejection(Json{{"filename", c.value}}),
        "invalid args `filename` for command `save_export_file`: invalid type: " + c.found + ", expected a string")
        << c.value.dump();
  }
}

}  // namespace
}  // namespace zelvo::shell
