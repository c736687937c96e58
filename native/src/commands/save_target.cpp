/*
 * Asks the user for a save path, writes bytes there and turns the outcome into the page's reply.
 * Callers build the dialog options, pick a path, and go on to the write only if they got one.
 */
#include "save_target.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "../shell/text.hpp"

namespace zelvo::commands {

namespace {

// Empty on success, else the system's error text.
std::string write_whole_file(const std::string& path, std::string_view bytes) {
  // O_TRUNC empties an existing file at once; the umask narrows 0666 for a new one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return shell::system_error_text(errno);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may overwrite errno.
      const int error = errno;
      ::close(fd);
      return shell::system_error_text(error);
    }
    // A write may take only part: of 10 bytes with 4 written, the loop goes on with the remaining
    // 6.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // A full disk on a network folder may only show itself here.
  if (::close(fd) != 0 && errno != EINTR) return shell::system_error_text(errno);
  return {};
}

}  // namespace

shell::SaveFileOptions save_dialog_options(std::string filter_name, std::string extension,
                                           std::string proposed_name) {
  shell::SaveFileOptions options;
  options.filters.push_back({std::move(filter_name), {std::move(extension)}});
  options.proposed_name = std::move(proposed_name);
  return options;
}

// A string means go on and write; a Reply is already the final answer, null when the user
// cancelled.
std::variant<std::string, Reply> pick_save_path(const TaskEnv& env, shell::SaveFileOptions options) {
  shell::DialogFacility* dialogs = env.app.dialogs;
  const shell::PickedFile picked = env.runtime->run_blocking([dialogs, options = std::move(options)] {
    if (!dialogs) throw std::runtime_error("no dialog facility");
    return dialogs->pick_save_file(options);
  });
  switch (picked.kind) {
    case shell::PickedFile::Kind::path: return picked.text;
    case shell::PickedFile::Kind::not_a_path:
      return Reply::fail("Unerwarteter Pfadtyp: " + shell::to_valid_utf8(picked.text));
    case shell::PickedFile::Kind::cancelled: break;
  }
  return Reply::ok(nullptr);
}

// The file is opened with the path's own bytes; only the answer is converted to valid UTF-8.
Reply write_and_answer(const std::string& path, std::string_view bytes) {
  std::string error = write_whole_file(path, bytes);
  if (!error.empty()) return Reply::fail(std::move(error));
  return Reply::ok(path_text(path));
}

std::string path_text(std::string_view path) { return shell::to_valid_utf8(path); }

}  // namespace zelvo::commands
