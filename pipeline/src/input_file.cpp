/*
 * Opens the input once, checks that it is a non-empty regular file and publishes the descriptor as
 * a path DuckDB can open. The first bytes can be read ahead to judge the encoding; if a conversion
 * is needed, an in-memory UTF-8 copy is made and the published path switches to it. Both
 * descriptors stay open until destruction, since a path under /dev/fd works only while its
 * descriptor is open. Error texts are mapped back from that path to the user's.
 */
#include "input_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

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
    // close may overwrite errno, so it is saved first. Each check after the open closes the
    // descriptor by hand before it throws, because the destructor does not run for an object whose
    // constructor threw.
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
  if (copy_fd_ >= 0) ::close(copy_fd_);
}

std::string InputFile::start(std::size_t size) const {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    // pread takes its own offset and leaves the descriptor's position alone. It may deliver less
    // than asked, so the loop goes on until `size` bytes are there or 0 marks the end of the file.
    const ssize_t n = ::pread(fd_, bytes.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure(step, "Datei kann nicht gelesen werden: " + path_ + " (" + std::strerror(errno) + ")");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void InputFile::read_as_utf8(Encoding encoding) {
  auto fail = [&](const std::string& what) {
    throw Failure("Datei umwandeln",
                  "Die Datei " + path_ + " konnte nicht in UTF-8 umgewandelt werden (" + what + ").");
  };
  struct stat info {};
  if (::fstat(fd_, &info) != 0) fail(std::string("fstat: ") + std::strerror(errno));
  const int copy = ::memfd_create("pipeline-utf8", MFD_CLOEXEC);
  if (copy < 0) fail(std::string("memfd_create: ") + std::strerror(errno));
  if (copy_fd_ >= 0) ::close(copy_fd_);
  copy_fd_ = copy;
  try {
    copy_as_utf8(fd_, static_cast<std::size_t>(info.st_size), encoding, copy);
  } catch (const std::system_error& error) {
    fail(error.what());
  }
  reader_path_ = "/dev/fd/" + std::to_string(copy);
}

std::string InputFile::with_user_path(std::string message) const {
  // An empty search text would match at `from` without ever moving it on, and the loop would not
  // end.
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
