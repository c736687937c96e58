// The user's way out of an update download: "Abbrechen" stops every update
// download that began before it, and none that begins after it.
#pragma once

#include <cstdint>

namespace zelvo::updater {

class CancelPoint {
 public:
  CancelPoint();
  // The user cancelled since this point was taken.
  bool reached() const;

 private:
  std::uint64_t generation_;
};

void cancel_update_downloads();

}  // namespace zelvo::updater
