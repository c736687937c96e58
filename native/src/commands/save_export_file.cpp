// save_export_file: one export file of the page, saved where the user says.
#include <utility>

#include "../export/export_file.hpp"
#include "../export/export_name.hpp"
#include "../export/save_target.hpp"
#include "../main/commands.hpp"
#include "../shell/command_args.hpp"

namespace zelvo::commands {

namespace {

Result<std::optional<std::string>> pick_export_path(const TaskEnv& env, std::string filename, std::string extension) {
  return pick_save_path(env, save_dialog_options("Zelvo Export", std::move(extension), std::move(filename)));
}

}  // namespace

Reply save_export_file(const Json& args, const TaskEnv& env) {
  constexpr std::string_view name = "save_export_file";
  auto filename = shell::read_text_arg(name, "filename", args);
  if (!filename.ok()) return Reply::fail(std::move(filename).error());
  auto content = shell::read_text_arg(name, "contentBase64", args);
  if (!content.ok()) return Reply::fail(std::move(content).error());
  const std::string& file_name = filename.value();

  auto checked = checked_export_content(file_name, content.value());
  if (!checked.ok()) return Reply::fail(std::move(checked).error());
  // The text is no longer needed once decoded.
  content = std::string();
  const std::string& bytes = checked.value();

  auto picked = pick_export_path(env, file_name, std::string(export_extension(file_name)));
  if (!picked.ok()) return Reply::fail(std::move(picked).error());
  if (!picked.value()) return Reply::ok(nullptr);
  // The path is used exactly as chosen: a name typed with another extension
  // is saved under that name.
  return write_and_answer(*picked.value(), bytes);
}

}  // namespace zelvo::commands
