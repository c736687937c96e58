#include "text.hpp"

#include <cstring>

#include "../text/utf8.hpp"

namespace zelvo::shell {

std::string system_error_text(int error) {
  char buffer[256];
  // The GNU form may answer with a static text instead of filling the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return text::to_valid_utf8(text ? text : "");
}

}  // namespace zelvo::shell
