/*
 * Runs one blocking download through libcurl and hands the body to the caller's sink chunk by
 * chunk. fetch sets up a fresh handle and points both callbacks at one Transfer on its stack.
 * on_data and on_progress end the transfer through their return value and leave the reason there,
 * and fetch turns that reason or libcurl's own code into one error text.
 */
#include "http.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "../main/config.hpp"

namespace zelvo::updater {

namespace {

// libcurl reports an abort by a callback only as a general error code, so the flags keep the
// actual reason for fetch.
struct Transfer {
  const ChunkSink* sink;
  std::size_t max_bytes;
  const std::function<bool()>* stop;
  std::size_t received = 0;
  bool too_large = false;
  bool refused = false;
  bool stopped = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Counted before the sink sees the chunk: with max_bytes 100 and 90 received, a chunk of 20
  // makes 110 and none of it is passed on. A max_bytes of zero sets no limit.
  t->received += n;
  if (t->max_bytes && t->received > t->max_bytes) {
    t->too_large = true;
    return 0;
  }
  if (!(*t->sink)(data, n)) {
    t->refused = true;
    return 0;
  }
  return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (*t->stop && (*t->stop)()) t->stopped = true;
  return t->stopped ? 1 : 0;
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<void> fetch(const std::string& url, const FetchOptions& options, const ChunkSink& sink) {
  global_init();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  const std::string what(options.what);
  if (!curl) return fail("cannot start the download of the " + what);

  const char* protocols = options.allow_plain_http ? "http,https" : "https";
  char detail[CURL_ERROR_SIZE] = "";
  Transfer transfer{&sink, options.max_bytes, &options.stop};
  const std::string agent = std::string(kShortName) + "/" + std::string(kVersionText);

  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
  // Redirects are held to the same list, so an https address cannot lead to plain HTTP unless the
  // options allow it.
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, detail);
  // A server that stops sending ends the download instead of holding the
  // command for ever.
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
  // Less than 1 byte per second for 120 seconds counts as a stall and ends the transfer.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 120L);
  if (options.time_limit.count() > 0)
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(options.time_limit.count()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  // libcurl calls the progress function only once NOPROGRESS is switched off.
  if (options.stop) {
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
  }
  // This refuses a body whose announced length is too large before it arrives; the count in
  // on_data covers answers that announce none.
  if (options.max_bytes)
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));

  // Only a successful answer's body reaches the sink.
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);

  const CURLcode rc = curl_easy_perform(curl.get());
  // The flags come before the plain code checks, since an abort from a callback also leaves rc as
  // an error and would otherwise be reported as a failed download.
  if (transfer.too_large || rc == CURLE_FILESIZE_EXCEEDED)
    return fail("the " + what + " is larger than " + std::to_string(options.max_bytes) + " bytes");
  if (transfer.stopped) return fail("the download of the " + what + " was cancelled");
  if (transfer.refused) return fail("cannot store the " + what);
  if (rc == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return fail("the update server answered the request for the " + what + " with HTTP status " +
                std::to_string(status));
  }
  if (rc != CURLE_OK) {
    std::string text = "cannot download the " + what + ": " + curl_easy_strerror(rc);
    if (detail[0]) text += " (" + std::string(detail) + ")";
    return fail(std::move(text));
  }
  return {};
}

}  // namespace zelvo::updater
