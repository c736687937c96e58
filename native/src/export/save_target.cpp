#include "save_target.hpp"

#include <stdexcept>

#include "../shell/text.hpp"
#include "replace_file.hpp"

namespace zelvo::commands {

shell::SaveFileOptions save_dialog_options(std::string filter_name, std::string extension,
                                           std::string proposed_name) {
  shell::SaveFileOptions options;
  options.filters.push_back({std::move(filter_name), {std::move(extension)}});
  options.proposed_name = std::move(proposed_name);
  return options;
}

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

Reply write_and_answer(const std::string& path, std::string_view bytes) {
  std::string error = replace_file(path, bytes);
  if (!error.empty()) return Reply::fail(std::move(error));
  return Reply::ok(path_text(path));
}

std::string path_text(std::string_view path) { return shell::to_valid_utf8(path); }

}  // namespace zelvo::commands
