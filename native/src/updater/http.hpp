// The updater's downloads over HTTPS (libcurl, peers verified as libcurl
// does by default). Error texts never carry the URL, which may hold
// credentials.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
};

// Receives the body in chunks; false aborts the download.
using ChunkSink = std::function<bool(const char* data, std::size_t size)>;

// Nothing on success (a 2xx answer, the whole body delivered), else the
// reason in English.
std::optional<std::string> fetch(const std::string& url, const FetchOptions& options, const ChunkSink& sink);

}  // namespace zelvo::updater
