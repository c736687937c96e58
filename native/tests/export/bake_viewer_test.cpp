#include "export/bake_viewer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelvo::commands {
namespace {

const std::string kState(kStatePlaceholder);
const std::string kWm(kWatermarkPlaceholder);

TEST(ReplaceAll, OneScanWithoutOverlapsOrRescans) {
  const struct {
    std::string_view text, from, to, want;
  } cases[] = {
      {"", "</", "<\\/", ""},         {"</", "</", "<\\/", "<\\/"},   {"a</b</c", "</", "<\\/", "a<\\/b<\\/c"},
      {"<//", "</", "<\\/", "<\\//"}, {"<</", "</", "<\\/", "<<\\/"}, {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},       {"xy", "x", "xx", "xxy"},  // the inserted text is not searched again
      {"abc", "", "z", "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_all(c.text, c.from, c.to), c.want) << c.text << " " << c.from;
}

TEST(BakeViewer, FillsEveryPlaceholderInOrder) {
  const struct {
    std::string name, template_text, state, watermark, want;
  } cases[] = {
      {"both placeholders", "const B = " + kState + ";\nconst W = " + kWm + ";", "{\"state\":{}}", "Erstellt",
       "const B = {\"state\":{}};\nconst W = \"Erstellt\";"},
      {"twice each", kState + "|" + kState + "|" + kWm + kWm, "{}", "w", "{}|{}|\"w\"\"w\""},
      {"no placeholder", "<html>\r\nnull \"\"</html>\r\n", "{}", "w", "<html>\r\nnull \"\"</html>\r\n"},
      {"closing tags in state and watermark", kState + ";" + kWm, "{\"name\":\"</script><script>alert(1)</script>\"}",
       "Erstellt mit Zelvo Builder · </script> · 05.03.2027",
       "{\"name\":\"<\\/script><script>alert(1)<\\/script>\"};"
       "\"Erstellt mit Zelvo Builder · <\\/script> · 05.03.2027\""},
      // After "<!--", a "<script" would let the parser run past the
      // element's closing tag; escaped, the script reads the same text.
      {"comment openers in state and watermark", kState + ";" + kWm,
       "{\"name\":\"<!--<script>x</script>--> <!-- <!---\"}", "A <!--<script> B",
       "{\"name\":\"\\u003c!--<script>x<\\/script>--> \\u003c!-- \\u003c!---\"};"
       "\"A \\u003c!--<script> B\""},
      {"the watermark's quotes and backslashes", kWm, "{}", "A \"B\" C\\", "\"A \\\"B\\\" C\\\\\""},
      // The state is inserted first and not searched for the state
      // placeholder again; the watermark step does scan it.
      {"state holding the placeholders", kState + " " + kWm, kState + " " + kWm, "w", kState + " \"w\" \"w\""},
      {"state that is no JSON", kState, "nicht { json", "w", "nicht { json"},
      {"empty template", "", "{}", "w", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(bake_viewer(c.template_text, c.state, c.watermark), c.want) << c.name;
}

TEST(BakeViewer, AdjacentPlaceholderTextIsLeftAsItIs) {
  // Near-misses of the placeholders stay: a different blank count, a
  // missing "null", single quotes.
  const std::string text = "/*__ZELVO_STATE__*/  null /*__ZELVO_STATE__*/null /*__ZELVO_WM__*/ ''";
  EXPECT_EQ(bake_viewer(text, "{}", "w"), text);
}

}  // namespace
}  // namespace zelvo::commands
