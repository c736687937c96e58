#include "cancel.hpp"

#include <atomic>

namespace zelvo::updater {

namespace {
// The one thing the update commands share: how often the user cancelled.
std::atomic<std::uint64_t> cancellations{0};
}  // namespace

CancelPoint::CancelPoint() : generation_(cancellations.load()) {}

bool CancelPoint::reached() const { return cancellations.load() != generation_; }

void cancel_update_downloads() { cancellations.fetch_add(1); }

}  // namespace zelvo::updater
