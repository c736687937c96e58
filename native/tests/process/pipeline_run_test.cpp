/*
 * Runs run_pipeline against small shell scripts that stand in for the pipeline program and pins
 * what the caller gets back. A clean exit yields standard output as one JSON string, not parsed; a
 * failed exit or a signal yields an error text built from standard error. Output that is not UTF-8
 * and a program that cannot start have error texts of their own. The last test uses the built
 * program and is skipped when there is none.
 */
#include "process/pipeline_run.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "pipeline_test_support.hpp"
#include "process/pipeline_request.hpp"

namespace zelvo::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::TempFolder;
using testing::write_script;

// Flattens a reply so that tests can compare a success and a rejection through the same text
// field; ok tells which of the two it holds.
struct Outcome {
  bool ok;
  std::string text;  // the answer text, or the rejection
};

// The default file need not exist, as the scripts never open it. An answer that is no JSON string
// is recorded as a test failure here and comes back with an empty text.
Outcome run(const fs::path& program, std::string_view file = "/tmp/Kunden.csv") {
  const auto reply = run_pipeline(program, file);
  if (!reply.is_ok()) return {false, reply.error()};
  EXPECT_TRUE(reply.value().is_string()) << reply.value().dump();
  return {true, reply.value().is_string() ? reply.value().get<std::string>() : ""};
}

// ---- answers --------------------------------------------------------------------

TEST(PipelineRun, SendsTheRequestAndAnswersWithStandardOutputUnchanged) {
  // The script stores its input beside itself, found through $0, because its standard output is
  // already taken by the answer.
  TempFolder dir;
  // Reads its input to the end first, as the real program does; so the
  // request must arrive whole and its end must come.
  const auto program = write_script(dir / "pipeline",
                                    "cat > \"$(dirname \"$0\")/request\"\n"
                                    "printf '{\"karte\": [], \"standorte\": []}\\n\\n  '");
  // The last path is not valid UTF-8. The request carries U+FFFD in place of its \xfc byte, and
  // the run still succeeds.
  for (const std::string& file :
       {"/home/anna/Kunden.csv"s, "C:\\Users\\Jörg\\Liste \"neu\".xlsx"s, "/tmp/K\xfcste.txt"s}) {
    const auto out = run(program, file);
    EXPECT_TRUE(out.ok) << out.text;
    EXPECT_EQ(out.text, "{\"karte\": [], \"standorte\": []}\n\n  ") << "not trimmed, not parsed";
    EXPECT_EQ(testing::read_file(dir / "request"), pipeline_request(file));
  }
}

TEST(PipelineRun, AnswersAreTextsEvenWhenEmptyOrNoJson) {
  TempFolder dir;
  // The octal escapes are for the shell's printf, which turns \303\274 into the two bytes of "ü"
  // and \000 into a real NUL. The expected "a\0b"s needs its suffix to keep all three bytes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cat >/dev/null", ""},
      {"cat >/dev/null; printf 'kein JSON'", "kein JSON"},
      {"cat >/dev/null; printf 'Gebiet S\\303\\274d \\360\\237\\227\\272'", "Gebiet Süd 🗺"},
      {"cat >/dev/null; printf 'a\\000b'", "a\0b"s},
      // A program that never reads its input still answers: the short
      // request fits into the pipe before the program ends.
      {"sleep 0.2; printf '{}'", "{}"},
  };
  for (const auto& [body, want] : cases) {
    // Every round overwrites the same script file, so the previous run must have ended before the
    // next one is written.
    const auto out = run(write_script(dir / "pipeline", body));
    EXPECT_TRUE(out.ok) << body << ": " << out.text;
    EXPECT_EQ(out.text, want) << body;
  }
}

TEST(PipelineRun, LargeOutputOnBothStreamsDoesNotStall) {
  TempFolder dir;
  // Five million bytes on each stream are far more than a pipe holds. Standard error is filled
  // first, so a host that read standard output to its end before turning to the other stream would
  // wait for ever. The exit code comes from CODE, or is 0 when that is not set.
  const auto program = write_script(dir / "pipeline",
                                    "cat >/dev/null\n"
                                    "head -c 5000000 /dev/zero | tr '\\0' e >&2\n"
                                    "head -c 5000000 /dev/zero | tr '\\0' o\n"
                                    "exit ${CODE:-0}");
  const auto out = run(program);
  ASSERT_TRUE(out.ok) << out.text.substr(0, 200);
  EXPECT_EQ(out.text, std::string(5'000'000, 'o'));
  ::setenv("CODE", "3", 1);
  // The child inherits CODE, so the same script now exits with 3, and the reply changes from the
  // "o" bytes to the "e" bytes. CODE is removed again right after the run so that it cannot reach
  // later tests.
  const auto failed = run(program);
  ::unsetenv("CODE");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.text, "Pipeline abgebrochen: " + std::string(5'000'000, 'e'));
}

// ---- failures ---------------------------------------------------------------------

TEST(PipelineRun, AFailedRunShowsStandardErrorOnly) {
  TempFolder dir;
  // Output written before the failure, such as "halbe Antwort", is dropped, and the line feed that
  // ends the error text is kept. Standard error is repaired and not refused: the lone \337 becomes
  // one U+FFFD and \377\300\257 becomes three. A child killed by a signal has no exit code but is
  // reported in the same way.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"printf 'halbe Antwort'; printf 'pipeline: Datei fehlt\\n' >&2; exit 1",
       "Pipeline abgebrochen: pipeline: Datei fehlt\n"},
      {"exit 2", "Pipeline abgebrochen: "},
      {"printf 'Gr\\303\\266\\337e \\377\\300\\257!' >&2; exit 1",
       "Pipeline abgebrochen: Grö\xEF\xBF\xBD"
       "e \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"s},
      {"printf 'Absturz\\n' >&2; kill -KILL $$", "Pipeline abgebrochen: Absturz\n"},
  };
  for (const auto& [body, want] : cases) {
    // Reading the input first lets the request be written in full. If the script ended earlier,
    // the write could fail and hide the exit being tested.
    const auto out = run(write_script(dir / "pipeline", "cat >/dev/null; " + body));
    EXPECT_FALSE(out.ok) << body;
    EXPECT_EQ(out.text, want) << body;
  }
}

TEST(PipelineRun, AnAnswerThatIsNoUtf8IsRefusedWithWhereItBreaks) {
  TempFolder dir;
  // Unlike standard error, a broken answer is refused. The index counts bytes: "ü" fills 0 and 1,
  // so the surrogate after it breaks at 2. F0 9F 97 followed by "x" is one invalid run of 3 bytes,
  // whereas E2 82 at the very end is called incomplete, since more bytes could have finished it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ab\\377cd", "Ausgabe ist kein gültiges UTF-8: ungültige Bytefolge von 1 Byte ab Index 2"},
      {"\\303\\274\\355\\240\\200", "Ausgabe ist kein gültiges UTF-8: ungültige Bytefolge von 1 Byte ab Index 2"},
      {"\\360\\237\\227x", "Ausgabe ist kein gültiges UTF-8: ungültige Bytefolge von 3 Byte ab Index 0"},
      {"ok \\342\\202", "Ausgabe ist kein gültiges UTF-8: unvollständige Bytefolge ab Index 3"},
  };
  for (const auto& [bytes, want] : cases) {
    const auto out = run(write_script(dir / "pipeline", "cat >/dev/null; printf '" + bytes + "'"));
    EXPECT_FALSE(out.ok) << bytes;
    EXPECT_EQ(out.text, want) << bytes;
  }
}

TEST(PipelineRun, AProgramThatCannotStartIsASidecarStartFailure) {
  TempFolder dir;
  // The file exists but nobody may execute it, which gives EACCES; a path with nothing there gives
  // ENOENT.
  testing::write_file(dir / "pipeline", "#!/bin/sh\n", fs::perms::owner_read);
  EXPECT_EQ(run(dir / "pipeline").text, "Sidecar-Start: " + std::system_category().message(EACCES));
  EXPECT_EQ(run(dir / "missing").text, "Sidecar-Start: " + std::system_category().message(ENOENT));
}

// ---- the real program ---------------------------------------------------------------

TEST(PipelineRun, TheRealProgramReadsTheCustomerList) {
  const auto program = testing::repository_root() / "pipeline/dist/pipeline";
  // The test needs a built program, so a tree without one skips it and does not fail.
  if (!fs::exists(program)) GTEST_SKIP() << program << " is not built (make pipeline)";
  const auto list = testing::repository_root() / "native/tests/fixtures/pipeline/Kunden Süd.csv";
  const auto out = run(program, list.string());
  ASSERT_TRUE(out.ok) << out.text;
  const auto answer = nlohmann::json::parse(out.text);
  EXPECT_EQ(answer["standorte"], nlohmann::json::array());
  // The fixture's rows, summed per postal code and territory.
  std::vector<std::tuple<std::string, std::string, double>> rows;
  for (const auto& r : answer["karte"]) rows.emplace_back(r["plz"], r["gebiet"], r["wert"]);
  // These amounts have exact binary forms, so comparing doubles with == holds. The vectors must
  // also agree in the order of their rows.
  const std::vector<std::tuple<std::string, std::string, double>> want = {
      {"10115", "Nord", 19.5}, {"20095", "Nord", 3.0}, {"80331", "Süd", 1200.25}};
  EXPECT_EQ(rows, want);

  const auto missing = run(program, "/nicht/da.csv");
  EXPECT_FALSE(missing.ok);
  // rfind with position 0 can only match at the start, which makes this a prefix test. What
  // follows the prefix is the program's own message and is left open.
  EXPECT_EQ(missing.text.rfind("Pipeline abgebrochen: ", 0), 0u) << missing.text;
}

}  // namespace
}  // namespace zelvo::commands
