/*
 * Looks up a command's text arguments and words the rejection when one is missing or has the wrong
 * type.
 */
#include "command_args.hpp"

namespace zelvo::shell {

namespace {

std::string arg_error(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += reason;
  return text;
}

}  // namespace

// Scalars are named with their value, arrays and objects by kind only, which keeps the message
// short. A string's quotes and escapes come from `dump`.
std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

Result<std::string> read_text_arg(std::string_view command, std::string_view key, const Json& args) {
  // Arguments that are no object at all are reported just like a missing key.
  const auto missing = [&] {
    std::string reason = "command ";
    reason += command;
    reason += " missing required key ";
    reason += key;
    return fail(arg_error(command, key, reason));
  };
  if (!args.is_object()) return missing();
  const auto it = args.find(key);
  if (it == args.end()) return missing();
  // A null under the key is mistyped, not missing. The number 5 as `message` of dialog:message
  // gives "invalid args `message` for command `dialog:message`: invalid type: integer `5`,
  // expected a string".
  if (!it->is_string()) {
    return fail(arg_error(command, key, "invalid type: " + describe_json_value(*it) + ", expected a string"));
  }
  return it->get<std::string>();
}

}  // namespace zelvo::shell
