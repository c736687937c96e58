// The native open dialog in which the user picks the customer list.
#pragma once

#include "../shell/dialogs.hpp"

namespace zelvo::commands {

// One filter, "Kundenliste" with xlsx, csv and txt; no title, start folder
// or proposed name of our own. Blocking: waits for the user.
shell::OpenFileOptions import_file_options();
shell::PickedFile pick_import_file(shell::DialogFacility& dialogs);

}  // namespace zelvo::commands
