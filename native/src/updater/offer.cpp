/*
 * Joins the two members by hand; json_string_literal supplies the quotes around each value.
 */
#include "offer.hpp"

#include "../export/json_literal.hpp"

namespace zelvo::updater {

std::string offer_json(std::string_view version, std::string_view notes) {
  return "{\"version\":" + commands::json_string_literal(version) +
         ",\"notes\":" + commands::json_string_literal(notes) + "}";
}

}  // namespace zelvo::updater
