/*
 * Covers a save from the dialog's options to the written file and the reply. pick_save_path gives
 * the chosen path in its raw bytes, and write_and_answer must get those same bytes to reach the
 * right file. path_text serves the reply alone, since a path with U+FFFD put in could name a
 * different file.
 */
#include "save_target.hpp"

#include "../text/utf8.hpp"
#include "replace_file.hpp"

namespace zelvo::commands {

shell::SaveFileOptions save_dialog_options(std::string filter_name, std::string extension, std::string proposed_name) {
  shell::SaveFileOptions options;
  options.filters.push_back({std::move(filter_name), {std::move(extension)}});
  options.proposed_name = std::move(proposed_name);
  return options;
}

Result<std::optional<std::string>> pick_save_path(const TaskEnv& env, shell::SaveFileOptions options) {
  shell::DialogFacility* dialogs = env.app.dialogs;
  // The text the dispatcher gives any blocking step that ends abnormally.
  if (!dialogs) return fail("task failed: no dialog facility");
  // The task owns the moved options; the dialog facility is only borrowed and must outlive the
  // call.
  const shell::PickedFile picked =
      env.runtime->run_blocking([dialogs, options = std::move(options)] { return dialogs->pick_save_file(options); });
  switch (picked.kind) {
    case shell::PickedFile::Kind::path: return std::optional<std::string>(picked.text);
    case shell::PickedFile::Kind::not_a_path: return fail("Unerwarteter Pfadtyp: " + text::to_valid_utf8(picked.text));
    case shell::PickedFile::Kind::cancelled: break;
  }
  // Success with an empty optional, so a cancelled dialog is distinct from a failure.
  return std::optional<std::string>();
}

Reply write_and_answer(const std::string& path, std::string_view bytes) {
  auto written = replace_file(path, bytes);
  if (!written.ok()) return Reply::fail(std::move(written).error());
  return Reply::ok(path_text(path));
}

std::string path_text(std::string_view path) { return text::to_valid_utf8(path); }

}  // namespace zelvo::commands
