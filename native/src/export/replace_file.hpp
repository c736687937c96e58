// Writing a file so that a failure keeps what was there: the bytes go into
// a temporary file in the target's folder, which replaces the target only
// once it is written whole and on disk.
#pragma once

#include <string>
#include <string_view>

#include "../main/result.hpp"

namespace zelvo::commands {

// Writes `bytes` as the whole content of `path`. Fails with the system's
// error text of the step that failed; then an existing file at
// `path` is unchanged and no temporary file remains.
//
// A new file gets the mode a plain create gives it (0666 less the umask);
// an existing one keeps its mode. A symbolic link is written through: the
// file it names is replaced, the link stays. A target that exists but is no
// regular file (a device, a pipe) cannot be replaced and is written into
// directly, as before; so is a file in a folder where no file can be
// created, and a file that is a mount point of its own.
Result<void> replace_file(const std::string& path, std::string_view bytes);

}  // namespace zelvo::commands
