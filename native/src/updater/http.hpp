// The updater's downloads over HTTPS (libcurl, peers verified as libcurl
// does by default). Error texts never carry the URL, which may hold
// credentials.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "../main/result.hpp"

namespace zelvo::updater {

struct FetchOptions {
  // Plain HTTP as well as HTTPS; only test builds ask for it, for an
  // endpoint on the loopback interface.
  bool allow_plain_http = false;
  std::size_t max_bytes = 0;  // the body may not be larger
  std::string_view what;      // names the download in error texts
  // The whole request, connecting included, may take no longer; zero: no
  // overall limit, only the stall limit below.
  std::chrono::milliseconds time_limit{0};
  // Asked now and then while the download runs, also while no data comes;
  // true ends it.
  std::function<bool()> stop;
};

// Receives the body in chunks; false aborts the download.
using ChunkSink = std::function<bool(const char* data, std::size_t size)>;

// Passes on a 2xx answer whose whole body was delivered; else fails with the
// reason in English.
Result<void> fetch(const std::string& url, const FetchOptions& options, const ChunkSink& sink);

}  // namespace zelvo::updater
