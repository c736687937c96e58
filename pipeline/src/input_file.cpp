#include "input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.hpp"

namespace pipeline {

namespace {
const char* const step = "Datei öffnen";
}

InputFile::InputFile(const std::string& path) : path_(path) {
  // Non-blocking, so that a named pipe given as input fails below instead
  // of waiting for a writer; a regular file reads the same either way.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) throw Failure(step, "Datei nicht gefunden: " + path);
    throw Failure(step, "Datei kann nicht gelesen werden: " + path + " (" + std::strerror(error) + ")");
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    const int error = errno;
    ::close(fd_);
    throw Failure(step, "Datei kann nicht gelesen werden: " + path + " (" + std::strerror(error) + ")");
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd_);
    throw Failure(step, "Der Pfad ist ein Ordner, keine Datei: " + path);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd_);
    throw Failure(step, "Der Pfad ist keine gewöhnliche Datei: " + path);
  }
  if (info.st_size == 0) {
    ::close(fd_);
    throw Failure(step, "Die Datei ist leer: " + path);
  }
  reader_path_ = "/dev/fd/" + std::to_string(fd_);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string InputFile::with_user_path(std::string message) const {
  if (reader_path_.empty()) return message;
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = message.find(reader_path_, from);
    if (at == std::string::npos) break;
    const std::size_t end = at + reader_path_.size();
    out.append(message, from, at - from);
    // "/dev/fd/3" must not turn "/dev/fd/31" into the user's path.
    const bool longer = end < message.size() && message[end] >= '0' && message[end] <= '9';
    out += longer ? reader_path_ : path_;
    from = end;
  }
  out.append(message, from);
  return out;
}

}  // namespace pipeline
