// Text at the shell's edges that the system writes: its error messages, as
// valid UTF-8 for the page (text/utf8.hpp repairs other bytes).
#pragma once

#include <string>

namespace zelvo::shell {

// The system's text for an error number (errno), as valid UTF-8; safe on
// any thread.
std::string system_error_text(int error);

}  // namespace zelvo::shell
