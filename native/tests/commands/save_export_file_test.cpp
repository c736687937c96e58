// save_export_file: the checks before the dialog, and the whole command with
// a scripted save dialog.
#include "export/export_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "export_test_env.hpp"

namespace zelvo::commands {
namespace {

using namespace testing_env;

// The tests compare these texts whole, so changing one word of an error text in the command breaks
// them.
const std::string kBadName = "Ungültiger Export-Dateiname.";
const std::string kTooLarge = "Exportdatei ist zu groß.";
const std::string kUndecodable = "Exportdatei konnte nicht dekodiert werden.";

// An accepted result turns into a marker text, so a check that wrongly passes shows as a readable
// mismatch and error() is read only on a failed result.
std::string rejection(const Result<std::string>& checked) {
  if (!checked.ok()) return checked.error();
  return "(accepted)";
}

TEST(ExportContent, TheFirstFailingCheckDecides) {
  // One byte over the text limit, and made of "!", which is outside the Base64 alphabet: the
  // content is too large and undecodable at once, so the error that comes back shows which check
  // ran first.
  const std::string huge(kMaxExportBase64Bytes + 1, '!');
  const struct {
    std::string name, content, want;
  } cases[] = {
      // A bad name wins over a bad or oversized content.
      {"zelvo_karte.png", "Zm9v", kBadName},
      {"Zelvo_karte.PNG", "Zm9v!", kBadName},
      {"Zelvo_karte", huge, kBadName},
      // Oversized text is refused without decoding, valid or not.
      {"Zelvo_karte.png", huge, kTooLarge},
      {"Zelvo_karte.png", "Zm9v\n", kUndecodable},
      {"Zelvo_karte.png", "data:image/png;base64,Zm9v", kUndecodable},
  };
  for (const auto& c : cases) EXPECT_EQ(rejection(checked_export_content(c.name, c.content)), c.want) << c.name;
}

TEST(ExportContent, EmptyContentIsAnEmptyFile) {
  const auto checked = checked_export_content("Zelvo_karte.png", "");
  // ASSERT stops the test here, because value() has a meaning only on an accepted result.
  ASSERT_TRUE(checked.ok());
  EXPECT_EQ(checked.value(), "");
}

TEST(ExportContent, BothLimitsAllowTheirOwnValue) {
  // Text exactly at its limit passes the first test: an invalid one then
  // fails decoding, a valid one decodes to 82,500,000 bytes, over the second.
  std::string text(kMaxExportBase64Bytes, 'A');
  // Only the last character differs between the two calls. The length stays at the limit, so the
  // change from one error to the other comes from decoding alone.
  text.back() = '!';
  EXPECT_EQ(rejection(checked_export_content("Zelvo_karte.png", text)), kUndecodable);
  text.back() = 'A';
  EXPECT_EQ(rejection(checked_export_content("Zelvo_karte.png", text)), kTooLarge);

  // 80,000,000 bytes are 26,666,666 groups of three and two more; one byte
  // more is whole groups only.
  std::string at_limit(26'666'666 * 4, 'A');
  // 26,666,666 groups give 79,999,998 bytes; "AAA=" adds two and reaches 80,000,000 exactly.
  at_limit += "AAA=";
  auto checked = checked_export_content("Zelvo_karte.png", at_limit);
  ASSERT_TRUE(checked.ok());
  EXPECT_EQ(checked.value().size(), kMaxExportBytes);
  // 26,666,667 groups give 80,000,001 bytes. The text itself, 106,666,668 characters, is still
  // below its own limit, so this refusal comes from the decoded size.
  const std::string over(26'666'667 * 4, 'A');
  EXPECT_EQ(rejection(checked_export_content("Zelvo_karte.png", over)), kTooLarge);
}

// Builds well-formed arguments under the two keys the command reads; cases with missing or
// mistyped keys write their JSON by hand.
Json call(std::string filename, std::string content) {
  return Json{{"filename", std::move(filename)}, {"contentBase64", std::move(content)}};
}

TEST(SaveExportFile, ProposesTheNameAndSavesTheBytesWhereTheUserChose) {
  TempFolder dir;
  ScriptedSaveDialog dialog;
  const auto target = dir.path() / "Anderer Name.txt";  // typed by the user, kept as typed
  dialog.answer = picked_path(target);
  // "UExa" decodes to "PLZ" and "AAE=" to the bytes 0 and 1, so the content has a NUL inside and
  // would be cut short by any step that treats it as a C string.
  const Reply r = save_export_file(call("Zelvo_Nord: Süd\u00A0 2.csv", "UExaAAE="), env_with(dialog));
  ASSERT_TRUE(r.is_ok()) << r.error();
  EXPECT_EQ(r.value(), target.string());
  // The explicit length 5 is needed: built from the literal alone, the expected string would end
  // before the NUL.
  EXPECT_EQ(read_file(target), std::string("PLZ\0\x01", 5));

  const auto options = dialog.last_options();
  ASSERT_EQ(options.filters.size(), 1u);
  EXPECT_EQ(options.filters[0].name, "Zelvo Export");
  // The filter follows the extension of the proposed name, "csv", although the user then picks a
  // ".txt" path.
  EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"csv"});
  EXPECT_EQ(options.proposed_name, "Zelvo_Nord: Süd\u00A0 2.csv");
  EXPECT_EQ(options.title, "");
  // The dialog waits on the blocking pool, not on the command's thread.
  EXPECT_NE(dialog.last_thread(), std::this_thread::get_id());
}

TEST(SaveExportFile, ReplacesAnExistingFileWhole) {
  TempFolder dir;
  const auto target = dir.path() / "Zelvo_karte.png";
  // The old file is far longer than the three new bytes, so a write that failed to drop the old
  // content would leave a tail of "x" behind.
  write_file(target, std::string(1000, 'x'));
  ScriptedSaveDialog dialog;
  dialog.answer = picked_path(target);
  // The scripted answer stays set, so the second call below gets the same path and meets the file
  // this one wrote.
  ASSERT_TRUE(save_export_file(call("Zelvo_karte.png", "Zm9v"), env_with(dialog)).is_ok());
  EXPECT_EQ(read_file(target), "foo");
  // An empty content truncates to nothing.
  ASSERT_TRUE(save_export_file(call("Zelvo_karte.png", ""), env_with(dialog)).is_ok());
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST(SaveExportFile, CancelAnswersNullAndWritesNothing) {
  TempFolder dir;
  ScriptedSaveDialog dialog;  // answers "cancelled"
  const Reply r = save_export_file(call("Zelvo_karte.png", "Zm9v"), env_with(dialog));
  ASSERT_TRUE(r.is_ok());
  EXPECT_TRUE(r.value().is_null());
  // One opened dialog shows that the null stems from the cancelled choice and not from a call that
  // ended before asking.
  EXPECT_EQ(dialog.opened(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SaveExportFile, RefusedCallsOpenNoDialog) {
  const struct {
    Json args;
    std::string want;
  } cases[] = {
      {Json::object(),
       "invalid args `filename` for command `save_export_file`: command save_export_file missing required key filename"},
      {Json{{"filename", 7}, {"contentBase64", 1}},
       "invalid args `filename` for command `save_export_file`: invalid type: integer `7`, expected a string"},
      {call("Zelvo_karte.exe", "Zm9v"), kBadName},
      {call("Zelvo_karte.png", "Zm9v="), kUndecodable},
  };
  // A new dialog for each case keeps opened() a count of that one call. In the second case both
  // arguments have the wrong type, and the error names "filename", the first one checked.
  for (const auto& c : cases) {
    ScriptedSaveDialog dialog;
    const Reply r = save_export_file(c.args, env_with(dialog));
    EXPECT_FALSE(r.is_ok()) << c.args.dump();
    EXPECT_EQ(r.error(), c.want);
    EXPECT_EQ(dialog.opened(), 0) << c.args.dump();
  }
}

TEST(SaveExportFile, AnAnswerThatIsNoPathIsRefused) {
  ScriptedSaveDialog dialog;
  // The kind decides here, not the text: the answer is refused and its text is repeated after the
  // prefix.
  dialog.answer = {shell::PickedFile::Kind::not_a_path, "sftp://server/Zelvo_karte.png"};
  const Reply r = save_export_file(call("Zelvo_karte.png", "Zm9v"), env_with(dialog));
  EXPECT_EQ(r.error(), "Unerwarteter Pfadtyp: sftp://server/Zelvo_karte.png");
}

TEST(SaveExportFile, AWriteFailureAnswersTheSystemsTextAlone) {
  TempFolder dir;
  // A regular file; used as a folder in the second case below, it makes the system answer ENOTDIR
  // instead of ENOENT.
  write_file(dir.path() / "Datei", "x");
  const struct {
    std::filesystem::path target;
    int error;
  } cases[] = {
      {dir.path() / "fehlt" / "Zelvo_karte.png", ENOENT},
      {dir.path() / "Datei" / "Zelvo_karte.png", ENOTDIR},
      {dir.path(), EISDIR},
      // Not even root may create a file at the top of sysfs.
      {"/sys/Zelvo_karte.png", EACCES},
  };
  for (const auto& c : cases) {
    ScriptedSaveDialog dialog;
    dialog.answer = picked_path(c.target);
    const Reply r = save_export_file(call("Zelvo_karte.png", "Zm9v"), env_with(dialog));
    EXPECT_FALSE(r.is_ok()) << c.target;
    // The whole error must equal the system's text, so an added path or prefix fails the test.
    EXPECT_EQ(r.error(), std::strerror(c.error)) << c.target;
  }
}

TEST(SaveExportFile, APathThatIsNoTextComesBackWithReplacementCharacters) {
  TempFolder dir;
  ScriptedSaveDialog dialog;
  // The byte FC alone is not valid UTF-8. The target is built as a string so that this byte
  // reaches the dialog's answer unchanged.
  const auto target = dir.path().string() + "/Zelvo_J\xFCrgen.png";
  dialog.answer = {shell::PickedFile::Kind::path, target};
  const Reply r = save_export_file(call("Zelvo_karte.png", "Zm9v"), env_with(dialog));
  ASSERT_TRUE(r.is_ok()) << r.error();
  // JSON text has to be UTF-8, so the answer carries U+FFFD in place of the bad byte and no longer
  // names the file on disk exactly.
  EXPECT_EQ(r.value(), dir.path().string() + "/Zelvo_J\uFFFDrgen.png");
  // The file itself carries the system's bytes.
  EXPECT_EQ(read_file(target), "foo");
}

// A failure in the dialog step leaves the command as an exception and is not turned into an error
// reply, so the caller has to catch it.
TEST(SaveExportFile, AFailingDialogStepReachesTheDispatcher) {
  ScriptedSaveDialog dialog;
  dialog.fail = true;
  EXPECT_THROW(save_export_file(call("Zelvo_karte.png", "Zm9v"), env_with(dialog)), std::runtime_error);
}

}  // namespace
}  // namespace zelvo::commands
