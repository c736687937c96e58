// The page storage of a window whose data folder another running program
// holds lives for one run in a folder of its own under the temporary folder,
// "zelvo-builder-XXXXXX". A lock inside it says that its program still runs:
// the kernel releases it when the program ends in any way, so the folder of
// a program that was killed, and could not remove it, is known by its free
// lock.
#pragma once

#include <string>

#include "../main/result.hpp"

namespace zelvo::shell {

// A new run folder, held by this process until it ends; or the reason.
Result<std::string> make_run_folder();

// Removes the run folders of this user whose lock is free. Folders it cannot
// tell about (no lock file, another owner, not a folder) stay.
void remove_abandoned_run_folders();

}  // namespace zelvo::shell
