#include "main/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zelvo {
namespace {

// A step whose value and error are both texts must never take one for the
// other: an empty text is a value, a failure's text is no value.
TEST(Result, AValueTextAndAnErrorTextStayApart) {
  const struct {
    Result<std::string> result;
    bool ok;
    std::string text;
  } cases[] = {
      {std::string(), true, ""},
      {std::string("Exportdatei ist zu groß."), true, "Exportdatei ist zu groß."},
      {fail("Exportdatei ist zu groß."), false, "Exportdatei ist zu groß."},
      {fail(std::string()), false, ""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.result.ok(), c.ok) << c.text;
    EXPECT_EQ(c.ok ? c.result.value() : c.result.error(), c.text);
  }
}

TEST(Result, TakesValuesThatCanOnlyMoveAndErrorsOfItsOwnType) {
  struct Stopped {
    int step;
    std::string text;
  };
  Result<std::unique_ptr<int>, Stopped> made = std::make_unique<int>(7);
  ASSERT_TRUE(made.ok());
  const auto taken = std::move(made).value();
  EXPECT_EQ(*taken, 7);

  const Result<std::unique_ptr<int>, Stopped> stopped = fail(Stopped{2, "read: Bad file descriptor"});
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error().step, 2);
  EXPECT_EQ(stopped.error().text, "read: Bad file descriptor");
}

TEST(Result, NothingToGiveBackPassesOrFails) {
  const Result<void> passed;
  EXPECT_TRUE(passed.ok());
  Result<void> failed = fail("no dialog is open");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "no dialog is open");
  failed = {};
  EXPECT_TRUE(failed.ok());
}

// A success has no error to give: asking for one fails loudly, never reads
// what is not there.
TEST(Result, TheErrorOfASuccessIsRefused) {
  Result<void> passed;
  const Result<void>& seen = passed;
  EXPECT_THROW((void)seen.error(), std::bad_optional_access);
  EXPECT_THROW((void)passed.error(), std::bad_optional_access);
  EXPECT_THROW((void)std::move(passed).error(), std::bad_optional_access);
  const Result<int> value = 3;
  EXPECT_THROW((void)value.error(), std::bad_variant_access);
}

}  // namespace
}  // namespace zelvo
