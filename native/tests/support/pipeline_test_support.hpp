// Stand-in programs for the pipeline bridge's tests (temporary folders: temp_files.hpp).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "temp_files.hpp"

namespace zelvo::commands::testing {

namespace fs = std::filesystem;

// A shell script standing in for the pipeline program.
inline fs::path write_script(const fs::path& file, std::string_view body) {
  write_file(file, "#!/bin/sh\n" + std::string(body) + "\n", fs::perms::owner_all);
  return file;
}

// The repository's root, from where this source lies.
inline fs::path repository_root() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path(); }

}  // namespace zelvo::commands::testing
