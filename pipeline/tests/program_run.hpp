#pragma once
// The small builder behind the process-level tests: a temporary folder with
// input files, a request, and a run of the real program.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "answer_json.hpp"
#include "child_process.hpp"

namespace pipeline::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pipeline-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `content` byte for byte and returns the file's path.
  std::string write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// The request exactly as the host forms it: {"input":"<path>"}.
inline std::string request_for(const std::string& path) {
  std::string request = "{\"input\":";
  append_json_string(request, path);
  return request + "}";
}

inline Outcome run_pipeline(const std::string& request, const std::map<std::string, std::string>& environment = {},
                            std::vector<std::string> wrapper = {}) {
  wrapper.push_back(PIPELINE_PROGRAM);
  return run_process(wrapper, request, environment);
}

// The expected answer for map rows already written as JSON objects, with
// `unread` value cells that were no number.
inline std::string answer_with(const std::vector<std::string>& rows, unsigned unread = 0) {
  std::string out = "{\"karte\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + rows[i];
  return out + "], \"standorte\": [], \"ungelesen\": " + std::to_string(unread) + "}";
}

}  // namespace pipeline::testing
