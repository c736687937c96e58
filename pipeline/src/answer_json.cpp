#include "answer_json.hpp"

#include <charconv>
#include <cmath>

namespace pipeline {

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += hex[byte >> 4];
          out += hex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

std::string answer_json(const std::vector<MapRow>& rows, uint64_t unread) {
  std::string out = "{\"karte\": [";
  bool first = true;
  for (const MapRow& row : rows) {
    if (!first) out += ", ";
    first = false;
    out += "{\"plz\": ";
    append_json_string(out, row.plz);
    out += ", \"gebiet\": ";
    append_json_string(out, row.gebiet);
    out += ", \"wert\": ";
    if (row.wert)
      append_json_number(out, *row.wert);
    else
      out += "null";
    out += ", \"beschreibung\": ";
    append_json_string(out, row.beschreibung);
    out += ", \"farbe\": ";
    append_json_string(out, row.farbe);
    out += '}';
  }
  out += "], \"standorte\": [], \"ungelesen\": " + std::to_string(unread) + "}";
  return out;
}

}  // namespace pipeline
