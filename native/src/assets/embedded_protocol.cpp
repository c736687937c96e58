/*
 * Forwards a bare URL to the general overload with the program's fixed inputs.
 */
#include "assets/app_protocol.hpp"

namespace zelvo::assets {

Response answer_request(std::string_view url) {
  return answer_request(url, embedded_assets(), builtin_policy(), kAppOrigin);
}

}  // namespace zelvo::assets
