/*
 * Builds the options of the import dialog in one function and hands them to the dialog facility in
 * the other.
 */
#include "pipeline_pick.hpp"

namespace zelvo::commands {

shell::OpenFileOptions import_file_options() {
  return shell::OpenFileOptions{"", {shell::FileFilter{"Kundenliste", {"xlsx", "csv", "txt"}}}};
}

shell::PickedFile pick_import_file(shell::DialogFacility& dialogs) {
  return dialogs.pick_open_file(import_file_options());
}

}  // namespace zelvo::commands
