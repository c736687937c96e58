// What the saving commands share: the native save dialog run as blocking
// work, the write at the chosen path, and that path as the page receives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../main/commands.hpp"
#include "../main/result.hpp"
#include "../shell/dialogs.hpp"

namespace zelvo::commands {

// The save dialog with exactly one filter of one extension and a proposed
// name; no title and no start folder, so the dialog's defaults apply.
shell::SaveFileOptions save_dialog_options(std::string filter_name, std::string extension, std::string proposed_name);

// Runs the save dialog on the blocking pool and waits for it. Gives the
// chosen path (system bytes) or nothing when the user cancelled; fails with
// the rejection text when the answer is no file path, or when there is no
// dialog to ask. A dialog that throws is a fault of its own: the exception
// reaches the dispatcher, which reports it.
Result<std::optional<std::string>> pick_save_path(const TaskEnv& env, shell::SaveFileOptions options);

// Writes `bytes` whole to `path` (through a temporary file, so that a failed
// write keeps the old file) and answers the path text, or the system's error
// text alone.
Reply write_and_answer(const std::string& path, std::string_view bytes);

// A system path as text: every byte that is no valid character becomes U+FFFD.
std::string path_text(std::string_view path);

}  // namespace zelvo::commands
