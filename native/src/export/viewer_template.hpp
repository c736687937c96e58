// The viewer template a deliverable is baked from: templates/viewer.html in
// the program's folder when it is there and valid UTF-8, else the copy built
// into the program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo::commands {

// The page build's viewer template, carried as plain text (generated at
// build time by tools/assets/build-viewer-source.js).
std::string_view builtin_viewer_template();

// Read anew at each call, so an override placed or removed while the program
// runs counts at the next deliverable. Falls back silently: no message, and
// the caller cannot tell which template it got.
std::string load_viewer_template(const std::filesystem::path& program_folder);

}  // namespace zelvo::commands
