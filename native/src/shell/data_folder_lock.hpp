// Whether another running program uses the web view's data folder. Two
// programs on one folder would overwrite each other's autosaved work, the
// later writer winning unseen; the lock tells the second one to keep its
// page storage elsewhere.
#pragma once

#include <string>

namespace zelvo::shell {

enum class FolderUse {
  ours,       // this program holds the folder's lock until it ends
  in_use,     // another running program holds it
  unlockable  // no lock could be taken (the folder refuses the lock file)
};

// Takes an exclusive lock on the lock file in `folder` and keeps it for the
// rest of the process: the kernel releases it when the process ends, also
// when it is killed, so a crashed program never blocks the next start. The
// file is closed on exec, so neither the web view's processes nor an
// installer or the pipeline program hold it on.
FolderUse take_data_folder(const std::string& folder);

}  // namespace zelvo::shell
