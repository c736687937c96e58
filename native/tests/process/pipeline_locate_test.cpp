/*
 * Checks how the pipeline program is found: a list of possible paths is built from the resource
 * folder and the running program's own path, and the first entry that is a file wins. The list
 * tests compare path texts and need no such files on disk, while the file tests work on real
 * entries in a temporary folder. One test joins both halves on the layout of a build tree.
 */
#include "process/pipeline_locate.hpp"
#include "shell/program_file.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "pipeline_test_support.hpp"

namespace zelvo::commands {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_file;

// ---- the candidate list -----------------------------------------------------

TEST(PipelineCandidates, FollowTheResourceFolderAndTheProgramsFolder) {
  struct Case {
    const char* what;
    fs::path resource_dir;
    std::optional<fs::path> program;
    std::vector<std::string> want;
  };
  // The order is part of the contract, because the first passing path wins: the resource folder
  // comes before the two paths derived from the program. An unknown source adds no entry, and
  // "zelvo-builder" without a folder counts as unknown since its parent path is empty.
  const std::vector<Case> cases = {
      {"both known",
       "/usr/share/zelvo",
       fs::path("/opt/zelvo/bin/zelvo-builder"),
       {"/usr/share/zelvo/pipeline", "/opt/zelvo/bin/pipeline", "/opt/zelvo/bin/../../pipeline/dist/pipeline"}},
      {"no resource folder",
       "",
       fs::path("/opt/zelvo/bin/zelvo-builder"),
       {"/opt/zelvo/bin/pipeline", "/opt/zelvo/bin/../../pipeline/dist/pipeline"}},
      {"no program path", "/usr/share/zelvo", std::nullopt, {"/usr/share/zelvo/pipeline"}},
      {"a program path without a folder", "/usr/share/zelvo", fs::path("zelvo-builder"), {"/usr/share/zelvo/pipeline"}},
      {"a program at the root", "", fs::path("/zelvo-builder"), {"/pipeline", "/../../pipeline/dist/pipeline"}},
      {"nothing known", "", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    // Comparing strings pins the exact spelling, so folding ".." away would show up as a failure.
    for (const auto& p : pipeline_candidates(c.resource_dir, c.program)) got.push_back(p.string());
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(PipelineCandidates, TheBuildFoldersReachThePipelinesBuildOutput) {
  // build/native/zelvo-builder and build/native-test/zelvo-builder find
  // pipeline/dist/pipeline of the same tree; ".." is left to the file system.
  TempFolder tree;
  write_file(tree / "pipeline/dist/pipeline", "#!/bin/sh\n", fs::perms::owner_all);
  for (const char* build : {"build/native", "build/native-test"}) {
    fs::create_directories(tree / build);  // where the program lives; ".." needs it
    // With an empty resource folder only the program's two paths remain. For build/native the
    // second one climbs from build/native to the tree's root and then down into
    // pipeline/dist/pipeline.
    const auto candidates = pipeline_candidates("", tree.path() / build / "zelvo-builder");
    ASSERT_EQ(candidates.size(), 2u);
    // Nothing was written beside the program, so the search has to go on to the second path.
    EXPECT_FALSE(passes_file_test(candidates[0])) << build;
    EXPECT_TRUE(passes_file_test(candidates[1])) << build;
    EXPECT_EQ(first_passing(candidates), candidates[1]) << build;
  }
}

TEST(PipelineCandidates, TheRunningProgramIsThisTestProgram) {
  const auto program = shell::running_program_file();
  ASSERT_TRUE(program.has_value());
  EXPECT_TRUE(program->is_absolute());
  // Tied to the name of the test executable: renaming that build target means changing this text
  // too.
  EXPECT_EQ(program->filename(), "host_command_tests");
}

// ---- the file test ------------------------------------------------------------

TEST(PipelineFileTest, AFileOrALinkToOnePasses) {
  TempFolder dir;
  write_file(dir / "file", "x");
  write_file(dir / "not-runnable", "x", fs::perms::owner_read);  // whether it runs is not asked
  write_file(dir / "empty", "");
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "file", dir / "link-to-file");
  fs::create_symlink(dir / "link-to-file", dir / "link-to-link");
  // The target "gone" is never created, so the link exists but leads nowhere.
  fs::create_symlink(dir / "gone", dir / "dangling-link");
  fs::create_symlink(dir / "folder", dir / "link-to-folder");
  // A link to itself can never be resolved. The system reports an error for it, which has to come
  // out as false and not as an exception.
  fs::create_symlink(dir / "loop", dir / "loop");
  // The answer follows links to their end, so a link counts as whatever it finally reaches.
  // "file/below-a-file" fails differently from "missing", because a plain file stands where a
  // folder is needed, yet both are simply false.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"file", true},           {"not-runnable", true},       {"empty", true},
      {"link-to-file", true},   {"link-to-link", true},       {"folder", false},
      {"dangling-link", false}, {"link-to-folder", false},    {"loop", false},
      {"missing", false},       {"file/below-a-file", false},
  };
  for (const auto& [name, passes] : cases) EXPECT_EQ(passes_file_test(dir / name), passes) << name;
}

TEST(PipelineFileTest, TheFirstPassingCandidateWins) {
  TempFolder dir;
  fs::create_directories(dir / "resources/pipeline");  // a folder of that name is passed over
  write_file(dir / "bin/pipeline", "x");
  write_file(dir / "other/pipeline", "x");
  // Two of the four entries are files, so only the order decides between bin and other.
  const std::vector<fs::path> candidates = {dir / "resources/pipeline", dir / "missing/pipeline", dir / "bin/pipeline",
                                            dir / "other/pipeline"};
  EXPECT_EQ(first_passing(candidates), dir / "bin/pipeline");
  // Without a passing entry the result is empty; it does not fall back to the last path tried.
  EXPECT_EQ(first_passing({dir / "resources/pipeline", dir / "missing/pipeline"}), std::nullopt);
  EXPECT_EQ(first_passing({}), std::nullopt);
}

}  // namespace
}  // namespace zelvo::commands
