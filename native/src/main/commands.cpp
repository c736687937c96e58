#include "commands.hpp"

#include <string>
#include <variant>

#include "../shell/command_args.hpp"

namespace zelvo::commands {

namespace {

using shell::ArgError;
using shell::read_text_arg;

// The bodies arrive with later versions; until then the page learns plainly
// that the feature is missing, and nothing else happens.
Reply not_yet(std::string_view name) {
  return Reply::fail("Der Befehl " + std::string(name) + " ist in dieser Version noch nicht verfügbar.");
}

}  // namespace

Reply save_export_file(const Json& args, const TaskEnv&) {
  constexpr std::string_view name = "save_export_file";
  auto filename = read_text_arg(name, "filename", args);
  if (auto* err = std::get_if<ArgError>(&filename)) return Reply::fail(std::move(err->text));
  auto content = read_text_arg(name, "contentBase64", args);
  if (auto* err = std::get_if<ArgError>(&content)) return Reply::fail(std::move(err->text));
  return not_yet(name);
}

Reply export_deliverable(const Json& args, const TaskEnv&) {
  constexpr std::string_view name = "export_deliverable";
  auto state = read_text_arg(name, "stateJson", args);
  if (auto* err = std::get_if<ArgError>(&state)) return Reply::fail(std::move(err->text));
  return not_yet(name);
}

Reply import_via_pipeline(const Json&, const TaskEnv&) { return not_yet("import_via_pipeline"); }

Reply check_updates(const Json&, const TaskEnv&) { return not_yet("check_updates"); }

Reply install_update(const Json&, const TaskEnv&) { return not_yet("install_update"); }

}  // namespace zelvo::commands
