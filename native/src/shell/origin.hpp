// The origin ("scheme://host[:port]") of a page's URL, which decides whether
// a page is one of the program's own.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::shell {

// Scheme and host lower-cased; empty for a URL without "scheme://".
std::string origin_of(std::string_view url);

}  // namespace zelvo::shell
