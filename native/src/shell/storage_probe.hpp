// Whether the web view's data folder takes writes. The web view keeps the
// page's storage there, and a refused write (a read-only folder, a full
// disk) never reaches the page: the page's storage call succeeds and the
// work is silently not kept. The host therefore asks the folder itself.
#pragma once

#include <cstdint>
#include <string>

#include "../main/result.hpp"

namespace zelvo::shell {

// Creates, writes and removes a small file in `folder` and checks that the
// folder's file system has room for `bytes` more (the page's entry, which
// the web view stores with a copy in its journal). Fails with the system's
// reason. Touches nothing else in the folder.
Result<void> folder_takes_writes(const std::string& folder, std::uintmax_t bytes);

}  // namespace zelvo::shell
