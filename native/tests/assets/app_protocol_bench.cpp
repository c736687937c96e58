// How long the app protocol takes to answer each embedded file: every
// request decompresses its entry anew, so the start page's time is what the
// window waits for at start. Prints figures; checks nothing.
#include <chrono>
#include <cstdio>

#include "assets/app_protocol.hpp"

int main() {
  using clock = std::chrono::steady_clock;
  const zelvo::assets::AssetTable& table = zelvo::assets::embedded_assets();
  if (table.entries.empty()) {
    std::puts("app_protocol_bench: the embedded page is empty (build the page first)");
    return 0;
  }
  std::printf("%-24s %12s %12s %10s %10s\n", "file", "stored", "served", "ms/req", "MB/s");
  for (const zelvo::assets::AssetEntry& e : table.entries) {
    const int rounds = e.brotli.size() > 100000 ? 10 : 1000;
    std::size_t served = 0;
    const auto start = clock::now();
    for (int i = 0; i < rounds; ++i) served = zelvo::assets::answer_request(e.key).data.size();
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count() / rounds;
    std::printf("%-24.*s %12zu %12zu %10.3f %10.1f\n", static_cast<int>(e.key.size()), e.key.data(), e.brotli.size(),
                served, ms, ms > 0 ? served / 1e3 / ms : 0.0);
  }
  return 0;
}
