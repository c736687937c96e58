#include "pipeline_request.hpp"

#include "../shell/reply.hpp"
#include "../shell/text.hpp"

namespace zelvo::commands {

std::string pipeline_request(std::string_view path_bytes) {
  return "{\"input\":" + shell::Json(shell::to_valid_utf8(path_bytes)).dump() + "}";
}

}  // namespace zelvo::commands
