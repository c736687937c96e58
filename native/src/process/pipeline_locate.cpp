/*
 * Lists the places where the pipeline program may lie and picks the first that passes the file
 * test. The list is built without touching the disk; only the test does that.
 */
#include "pipeline_locate.hpp"

#include <sys/stat.h>

#include <system_error>

namespace zelvo::commands {

std::vector<std::filesystem::path> pipeline_candidates(const std::filesystem::path& resource_dir,
                                                       const std::optional<std::filesystem::path>& program_file) {
  std::vector<std::filesystem::path> candidates;
  if (!resource_dir.empty()) candidates.push_back(resource_dir / kPipelineFileName);
  if (program_file && program_file->has_parent_path()) {
    const auto folder = program_file->parent_path();
    candidates.push_back(folder / kPipelineFileName);
    // From /x/build/native this leads to /x/pipeline/dist/pipeline.
    candidates.push_back(folder / kPipelineFromBuildFolder);
  }
  return candidates;
}

bool passes_file_test(const std::filesystem::path& candidate) {
  struct stat info;
  // A failed stat, whether for a missing file or a folder that may not be searched, just means
  // "not this one".
  return ::stat(candidate.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<std::filesystem::path> first_passing(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& c : candidates) {
    if (passes_file_test(c)) return c;
  }
  return std::nullopt;
}

}  // namespace zelvo::commands
