// Where the `pipeline` program lies: looked for anew at every import, at a
// few fixed places beside the host, before anything is shown to the user.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zelvo::commands {

// The program file's name; programs here carry no ending.
inline constexpr std::string_view kPipelineFileName = "pipeline";

// From the folder of an uninstalled host (build/native/zelvo-builder,
// build/native-test/zelvo-builder) to the pipeline's own build output.
inline constexpr std::string_view kPipelineFromBuildFolder = "../../pipeline/dist/pipeline";

inline constexpr std::string_view kPipelineNotFound =
    "Pipeline nicht gefunden. Einmalig bauen mit pipeline/build_pipeline – oder den eingebauten Import "
    "(Daten-Import-Panel) verwenden.";

// In the order they are tried: the program file in the resource folder
// (none when `resource_dir` is empty), in the folder of the running host
// program, and that folder joined with kPipelineFromBuildFolder as it
// stands (the file system resolves its ".." when the path is used). Without
// the host's own program file, or when it has no parent folder, the last
// two are missing.
std::vector<std::filesystem::path> pipeline_candidates(const std::filesystem::path& resource_dir,
                                                       const std::optional<std::filesystem::path>& program_file);

// A candidate passes when its metadata can be read, following links, and
// it is no folder. Nothing else counts: not the size, not whether it may be
// run.
bool passes_file_test(const std::filesystem::path& candidate);

// The first candidate that passes; the later ones are not looked at.
std::optional<std::filesystem::path> first_passing(const std::vector<std::filesystem::path>& candidates);

}  // namespace zelvo::commands
