/*
 * Compares the finished watermark line with whole expected strings, then checks the user name that
 * is meant to go into it. Dates are built by hand in day(), so the text cases do not depend on the
 * clock, while the user name comes from the running system.
 */
#include "export/watermark.hpp"

#include <gtest/gtest.h>

#include "text/utf8.hpp"

namespace zelvo::commands {
namespace {

// std::tm counts months from 0 and years from 1900: day(5, 3, 2027) stores tm_mon 2 and tm_year
// 127, and the year 987 becomes -913.
std::tm day(int d, int m, int y) {
  std::tm t{};
  t.tm_mday = d;
  t.tm_mon = m - 1;
  t.tm_year = y - 1900;
  return t;
}

TEST(WatermarkText, NameAndDayWithLeadingZeros) {
  const struct {
    std::string name;
    std::tm date;
    std::string want;
  } cases[] = {
      {"Jürgen Weiß", day(5, 3, 2027), "Erstellt mit Zelvo Builder · Jürgen Weiß · 05.03.2027"},
      {"root", day(31, 12, 1999), "Erstellt mit Zelvo Builder · root · 31.12.1999"},
      {"a", day(1, 1, 987), "Erstellt mit Zelvo Builder · a · 01.01.0987"},
      // An empty name leaves two blanks between the two middle dots.
      {"", day(9, 10, 2026), "Erstellt mit Zelvo Builder ·  · 09.10.2026"},
      {"</script>", day(18, 12, 2026), "Erstellt mit Zelvo Builder · </script> · 18.12.2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(watermark_text(c.name, c.date), c.want) << c.name;
  // The middle dot is U+00B7 itself, two bytes.
  EXPECT_EQ(watermark_text("", day(1, 1, 2000)).substr(26, 4), " \xC2\xB7 ");
}

TEST(WatermarkUserName, IsTextTheDeliverableCanCarry) {
  const std::string name = watermark_user_name();
  EXPECT_FALSE(name.empty());
  // A name that comes back unchanged was valid UTF-8 already.
  EXPECT_EQ(text::to_valid_utf8(name), name);
}

}  // namespace
}  // namespace zelvo::commands
