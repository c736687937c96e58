// export_deliverable: the template it bakes from, and the whole command with
// a scripted save dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "export/bake_viewer.hpp"
#include "export/json_literal.hpp"
#include "export/viewer_template.hpp"
#include "export/watermark.hpp"
#include "export_test_env.hpp"

namespace zelvo::commands {
namespace {

using namespace testing_env;

// Each placeholder is a script comment followed by a fallback value, and baking replaces both
// together. The CR LF at the end shows that line endings pass through unchanged.
const std::string kOverride =
    "<script>const B = /*__ZELVO_STATE__*/ null; const W = /*__ZELVO_WM__*/ \"\";</script>\r\n";

TEST(BuiltinViewerTemplate, CarriesBothPlaceholdersAndNoByteOrderMark) {
  const auto text = builtin_viewer_template();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find(kStatePlaceholder), std::string_view::npos);
  EXPECT_NE(text.find(kWatermarkPlaceholder), std::string_view::npos);
  // These three bytes are the UTF-8 byte order mark.
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
}

TEST(ViewerTemplate, TheOverrideCountsOnlyWhenItIsReadableText) {
  TempFolder dir;
  const auto file = dir.path() / "templates" / "viewer.html";
  const std::string builtin(builtin_viewer_template());
  // The cases run in order on one folder and build on each other: the file is written,
  // overwritten, removed, and only then can a folder take its name. The changing results also show
  // that the template is read anew on each call.
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::string want;
  } cases[] = {
      {"no templates folder", [] {}, builtin},
      {"an override", [&] { write_file(file, kOverride); }, kOverride},
      {"changed while running", [&] { write_file(file, "zweite Fassung"); }, "zweite Fassung"},
      {"empty, but text", [&] { write_file(file, ""); }, ""},
      {"invalid UTF-8",
       [&] {
         // F6 and DF are Latin-1 letters and no valid UTF-8. The literal is split before the "e"
         // because that is a hex digit and would otherwise join the escape.
         write_file(file,
                    "Gr\xF6\xDF"
                    "e");
       },
       builtin},
      {"removed again", [&] { std::filesystem::remove(file); }, builtin},
      {"a folder of that name", [&] { std::filesystem::create_directories(file); }, builtin},
  };
  for (const auto& c : cases) {
    c.arrange();
    EXPECT_EQ(load_viewer_template(dir.path()), c.want) << c.what;
  }
  // An empty program path has no override to offer and gives the built-in template.
  EXPECT_EQ(load_viewer_template({}), builtin);
}

Json call(std::string state) { return Json{{"stateJson", std::move(state)}}; }

TEST(ExportDeliverable, BakesTheTemplateIntoTheChosenFile) {
  TempFolder program, out;
  write_file(program.path() / "templates" / "viewer.html", kOverride);
  ScriptedSaveDialog dialog;
  // The name has no extension, and the reply must be this very path: nothing is appended to what
  // the user picked.
  const auto target = out.path() / "Karte ohne Endung";
  dialog.answer = picked_path(target);
  // The name contains an end tag that would close the script element early in the baked page. It
  // must come out with "<\/", which a script string reads as the same characters.
  const std::string state = "{\"state\":{\"gebiete\":[{\"name\":\"Nord</script>\"}]}}";

  const Reply r = export_deliverable(call(state), env_with(dialog, program.path()));
  ASSERT_TRUE(r.is_ok()) << r.error();
  EXPECT_EQ(r.value(), target.string());
  // The watermark depends on the user and the date, so the expected text is computed with the same
  // functions instead of being written out.
  const std::string wm = watermark_text(watermark_user_name(), local_date_now());
  EXPECT_EQ(read_file(target),
            "<script>const B = {\"state\":{\"gebiete\":[{\"name\":\"Nord<\\/script>\"}]}}; "
            "const W = " +
                replace_all(json_string_literal(wm), "</", "<\\/") + ";</script>\r\n");

  const auto options = dialog.last_options();
  ASSERT_EQ(options.filters.size(), 1u);
  EXPECT_EQ(options.filters[0].name, "HTML-Karte");
  EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"html"});
  EXPECT_EQ(options.proposed_name, "Zelvo_Karte.html");
  EXPECT_EQ(options.title, "");
  // The dialog must run on a thread other than the one that called the command.
  EXPECT_NE(dialog.last_thread(), std::this_thread::get_id());
}

TEST(ExportDeliverable, WithoutAnOverrideTheBuiltinTemplateIsBaked) {
  TempFolder program, out;
  ScriptedSaveDialog dialog;
  dialog.answer = picked_path(out.path() / "Zelvo_Karte.html");
  ASSERT_TRUE(export_deliverable(call("{\"state\":null}"), env_with(dialog, program.path())).is_ok());
  const std::string wm = watermark_text(watermark_user_name(), local_date_now());
  EXPECT_EQ(read_file(out.path() / "Zelvo_Karte.html"), bake_viewer(builtin_viewer_template(), "{\"state\":null}", wm));
}

TEST(ExportDeliverable, CancelAnswersNullAndWritesNothing) {
  TempFolder program;
  ScriptedSaveDialog dialog;
  // No answer was set, and the scripted dialog then acts as a cancel: a successful reply holding
  // null, not an error.
  const Reply r = export_deliverable(call("{}"), env_with(dialog, program.path()));
  ASSERT_TRUE(r.is_ok());
  EXPECT_TRUE(r.value().is_null());
  EXPECT_EQ(dialog.opened(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(program.path()));
}

TEST(ExportDeliverable, RefusalsAndFailures) {
  {
    ScriptedSaveDialog dialog;
    // The argument is checked first, so a bad one is refused before the user sees a dialog.
    const Reply r = export_deliverable(Json{{"stateJson", nullptr}}, env_with(dialog));
    EXPECT_EQ(r.error(),
              "invalid args `stateJson` for command `export_deliverable`: invalid type: null, expected a string");
    EXPECT_EQ(dialog.opened(), 0);
  }
  {
    ScriptedSaveDialog dialog;
    // A pick that is no local path is refused, with its text in the message.
    dialog.answer = {shell::PickedFile::Kind::not_a_path, "smb://nas/Zelvo_Karte.html"};
    EXPECT_EQ(export_deliverable(call("{}"), env_with(dialog)).error(),
              "Unerwarteter Pfadtyp: smb://nas/Zelvo_Karte.html");
  }
  {
    ScriptedSaveDialog dialog;
    // Linux's sysfs does not let plain files be created, so writing there fails with EACCES even
    // for root; the reply carries the system's own text.
    dialog.answer = picked_path("/sys/Zelvo_Karte.html");
    EXPECT_EQ(export_deliverable(call("{}"), env_with(dialog)).error(), std::strerror(EACCES));
  }
  {
    ScriptedSaveDialog dialog;
    // A dialog that breaks down leaves the command as an exception, unlike the cases above, which
    // come back as error replies.
    dialog.fail = true;
    EXPECT_THROW(export_deliverable(call("{}"), env_with(dialog)), std::runtime_error);
  }
}

}  // namespace
}  // namespace zelvo::commands
