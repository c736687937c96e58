/*
 * Builds the offer's JSON text by hand, passing both values through the same escaping so that
 * neither can end its string early.
 */
#include "updater_offer.hpp"

namespace zelvo::updater {

std::string json_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char ch : text) {
    // With a signed char, UTF-8 bytes from 0x80 up would be negative and pass the control test
    // below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string offer_json(std::string_view version, std::string_view notes) {
  return "{\"version\":" + json_string(version) + ",\"notes\":" + json_string(notes) + "}";
}

}  // namespace zelvo::updater
