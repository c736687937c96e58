/*
 * Builds the request by hand around one JSON string, leaving the escaping to the library.
 */
#include "pipeline_request.hpp"

#include "../shell/reply.hpp"
#include "../text/utf8.hpp"

namespace zelvo::commands {

std::string pipeline_request(std::string_view path_bytes) {
  return "{\"input\":" + shell::Json(text::to_valid_utf8(path_bytes)).dump() + "}";
}

}  // namespace zelvo::commands
