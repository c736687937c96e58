// The app protocol: answers every request of the web view to the app origin
// from the asset table. A pure function over plain values, so the shell only
// copies a Response into its platform's answer object.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "asset_table.hpp"
#include "policy.hpp"

namespace zelvo::assets {

// The origin of the window's pages; the page's web storage belongs to it.
inline constexpr std::string_view kAppScheme = "zelvo";
inline constexpr std::string_view kAppOrigin = "zelvo://localhost";

struct Response {
  int status = 200;
  std::vector<std::uint8_t> data;
  std::string mime;
  // In the order they are to be sent; names as written here.
  std::vector<std::pair<std::string, std::string>> headers;

  // The value of the first header named `name` (ASCII case-insensitive),
  // or nullptr. Not on a temporary: the pointer would dangle.
  const std::string* header(std::string_view name) const&;
  const std::string* header(std::string_view name) const&& = delete;
};

// Answers one request. `url` is the full request URL ("zelvo://localhost/x")
// or just its path ("/x"); anything before the path (scheme, host) is ignored.
Response answer_request(std::string_view url, const AssetTable& table, const Policy& policy, std::string_view origin);

// The same, with the embedded table, the built-in policy and kAppOrigin.
Response answer_request(std::string_view url);

// Helpers of the algorithm, exposed for their tests.

// Percent-decodes `path`; byte sequences that are not UTF-8 become U+FFFD.
// A "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view path);

// Decompresses Brotli bytes; false on corrupt input.
bool brotli_decompress(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);

// Content type of a body served for `requested_path`.
std::string content_type(std::string_view requested_path, std::span<const std::uint8_t> body);

}  // namespace zelvo::assets
