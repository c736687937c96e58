#pragma once
#include <string>

#include "text_encoding.hpp"

namespace pipeline {

// The file named by the request, opened by the program itself.
//
// DuckDB's readers take every path as a glob pattern, so a file named
// "k[1].csv" would be read as "k1.csv" and "k*.csv" as every file it matches.
// The program therefore opens the file once and hands the readers the
// descriptor's own path (/dev/fd/N), which names exactly this open file and
// holds no pattern characters. Opening it here also lets a missing, unreadable
// or empty file fail with a message of our own before DuckDB starts.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The path as the request gave it.
  const std::string& path() const { return path_; }
  // The path under which DuckDB reads the open file.
  const std::string& reader_path() const { return reader_path_; }
  // DuckDB's messages name the file by its reader path; the user knows it
  // by the path they chose.
  std::string with_user_path(std::string message) const;

  // The file's first bytes, at most `size`.
  std::string start(std::size_t size) const;
  // From now on DuckDB reads a UTF-8 copy of the file in `encoding`, held
  // in memory (an anonymous memory file); DuckDB reads only UTF-8.
  void read_as_utf8(Encoding encoding);
  bool converted() const { return copy_fd_ >= 0; }

 private:
  std::string path_;
  std::string reader_path_;
  int fd_ = -1;
  int copy_fd_ = -1;
};

}  // namespace pipeline
