// The update endpoint named by ZELVO_UPDATE_URL, read the way browsers read
// an absolute URL, so a value means the same here as in any address bar.
#pragma once

#include <string>
#include <string_view>

#include "../main/result.hpp"

namespace zelvo::updater {

struct ParsedUrl {
  std::string scheme;  // lower case
  std::string host;    // lower case; IPv6 hosts keep their brackets
  std::string href;    // the whole URL, normalised, ready for a request
};

// Parses `input` as an absolute URL without a base. Leading and trailing
// C0 controls and spaces are dropped, tabs and line breaks removed; a host
// of a special scheme is checked and lower-cased. Fails with the parser's
// text ("empty host", ...). libcurl's URL parser and its libidn2 read the
// URL; an international host comes back in its "xn--" form.
Result<ParsedUrl> parse_absolute_url(std::string_view input);

// 127.0.0.0/8, [::1] and localhost: hosts that never leave the machine.
bool is_loopback_host(std::string_view host);

}  // namespace zelvo::updater
