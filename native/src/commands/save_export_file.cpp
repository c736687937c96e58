// save_export_file: one export file of the page, saved where the user says.
#include <utility>

#include "../export/export_file.hpp"
#include "../export/export_name.hpp"
#include "../export/save_target.hpp"
#include "../main/commands.hpp"
#include "../shell/command_args.hpp"

namespace zelvo::commands {

namespace {

std::variant<std::string, Reply> pick_export_path(const TaskEnv& env, std::string filename, std::string extension) {
  return pick_save_path(env, save_dialog_options("Zelvo Export", std::move(extension), std::move(filename)));
}

}  // namespace

Reply save_export_file(const Json& args, const TaskEnv& env) {
  constexpr std::string_view name = "save_export_file";
  auto filename = shell::read_text_arg(name, "filename", args);
  if (auto* err = std::get_if<shell::ArgError>(&filename)) return Reply::fail(std::move(err->text));
  auto content = shell::read_text_arg(name, "contentBase64", args);
  if (auto* err = std::get_if<shell::ArgError>(&content)) return Reply::fail(std::move(err->text));
  const std::string& file_name = std::get<std::string>(filename);

  auto checked = checked_export_content(file_name, std::get<std::string>(content));
  if (auto* rejected = std::get_if<Reply>(&checked)) return std::move(*rejected);
  // The text is no longer needed once decoded.
  content = std::string();
  const std::string& bytes = std::get<std::string>(checked);

  auto picked = pick_export_path(env, file_name, std::string(export_extension(file_name)));
  if (auto* done = std::get_if<Reply>(&picked)) return std::move(*done);
  // The path is used exactly as chosen: a name typed with another extension
  // is saved under that name.
  return write_and_answer(std::get<std::string>(picked), bytes);
}

}  // namespace zelvo::commands
