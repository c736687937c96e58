/*
 * Resolves the kernel's /proc/self/exe link to a path; an error becomes an empty optional, not an
 * exception.
 */
#include "program_file.hpp"

#include <system_error>

namespace zelvo::shell {

std::optional<std::filesystem::path> running_program_file() {
  std::error_code ec;
  auto file = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || file.empty()) return std::nullopt;
  return file;
}

}  // namespace zelvo::shell
