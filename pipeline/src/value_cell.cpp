#include "value_cell.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace pipeline {

namespace {

constexpr char euro = '$';         // stands for "€" in the compact form
constexpr char apostrophe = '\'';  // "'" and "’"
constexpr std::size_t longest = 96;

bool digit(char c) { return c >= '0' && c <= '9'; }

// The cell without its spaces, "€" as `euro`, "’" as "'" and "−" as "-";
// false when the cell holds any other character outside ASCII, or is longer
// than any number a list writes.
bool compact(std::string_view text, std::string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
      out += static_cast<char>(c);
    } else {
      // The characters that may stand in a number cell besides ASCII are
      // all two or three bytes long.
      const unsigned c1 = i + 1 < n ? s[i + 1] : 0, c2 = i + 2 < n ? s[i + 2] : 0;
      if (c == 0xC2 && c1 == 0xA0) {  // no-break space
        i += 2;
        continue;
      }
      const unsigned code = c >= 0xE0 && c < 0xF0 && (c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80
                                ? ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu)
                                : 0;
      i += 3;
      if (code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
          code == 0x205F || code == 0x3000 || code == 0xFEFF)
        continue;
      if (code == 0x20AC)
        out += euro;
      else if (code == 0x2019)
        out += apostrophe;
      else if (code == 0x2212)
        out += '-';
      else
        return false;
    }
    if (out.size() > longest) return false;
  }
  return true;
}

bool currency_at(std::string_view s, std::size_t at, std::size_t& length) {
  if (at < s.size() && s[at] == euro) {
    length = 1;
    return true;
  }
  if (at + 3 > s.size()) return false;
  const std::string_view word = s.substr(at, 3);
  length = 3;
  return word == "EUR" || word == "CHF";
}

bool all_digits(std::string_view s) {
  for (char c : s)
    if (!digit(c)) return false;
  return true;
}

// Groups of three behind a first group of one to three digits, each after
// `mark`: "1.234.567" with mark '.'.
bool grouped(std::string_view s, char mark, std::string& digits) {
  std::size_t at = s.find(mark);
  if (at == std::string_view::npos || at == 0 || at > 3 || !all_digits(s.substr(0, at))) return false;
  digits.append(s.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t next = s.find(mark, at + 1);
    const std::string_view group =
        s.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    if (group.size() != 3 || !all_digits(group)) return false;
    digits.append(group);
    at = next;
  }
  return true;
}

// Whole and fraction digits around one decimal mark, at least one digit.
bool decimal(std::string_view whole, std::string_view fraction, std::string& number) {
  if ((whole.empty() && fraction.empty()) || !all_digits(whole) || !all_digits(fraction)) return false;
  number.append(whole.empty() ? "0" : whole);
  if (!fraction.empty()) number.append(".").append(fraction);
  return true;
}

struct Body {
  std::string number;  // as std::from_chars reads it
  bool ambiguous = false;
  bool point_decimal = false;
};

bool read_body(std::string_view s, Body& body) {
  const std::size_t exponent = s.find_first_of("eE");
  if (exponent != std::string_view::npos) {
    // "1,5E-7", "1.5E-7", "2e3": one decimal mark at most, in the mantissa.
    const std::string_view mantissa = s.substr(0, exponent);
    std::string_view power = s.substr(exponent + 1);
    if (!power.empty() && (power[0] == '+' || power[0] == '-')) power.remove_prefix(1);
    if (power.empty() || !all_digits(power)) return false;
    const std::size_t mark = mantissa.find_first_of(".,");
    if (mark == std::string_view::npos) {
      if (!decimal(mantissa, {}, body.number)) return false;
    } else if (!decimal(mantissa.substr(0, mark), mantissa.substr(mark + 1), body.number)) {
      return false;
    }
    body.point_decimal = mark != std::string_view::npos && mantissa[mark] == '.';
    body.number.append("e").append(s.substr(exponent + 1));
    return true;
  }
  const std::size_t first_point = s.find('.'), last_point = s.rfind('.');
  const std::size_t first_comma = s.find(','), last_comma = s.rfind(',');
  const bool points = first_point != std::string_view::npos, commas = first_comma != std::string_view::npos;
  if (!points && !commas) return decimal(s, {}, body.number);
  if (points && !commas) {
    if (first_point != last_point) return grouped(s, '.', body.number);
    const std::string_view whole = s.substr(0, first_point), fraction = s.substr(first_point + 1);
    if (!decimal(whole, fraction, body.number)) return false;
    // "1.500", "12.345": a thousands group unless the column says otherwise.
    body.ambiguous = fraction.size() == 3 && !whole.empty() && whole.size() <= 3 && whole[0] != '0';
    // "5." shows nothing: only digits behind the point make it a decimal.
    body.point_decimal = !body.ambiguous && !fraction.empty();
    if (body.ambiguous) body.number = std::string(whole) + std::string(fraction);
    return true;
  }
  if (commas && !points) {
    if (first_comma != last_comma) return grouped(s, ',', body.number);
    return decimal(s.substr(0, first_comma), s.substr(first_comma + 1), body.number);
  }
  // Both marks: the one that repeats or stands first groups, the last one
  // alone is the decimal mark ("1.234,56", "1,234.5").
  if (last_point < first_comma && first_comma == last_comma) {
    std::string whole;
    if (!grouped(s.substr(0, first_comma), '.', whole)) return false;
    return decimal(whole, s.substr(first_comma + 1), body.number);
  }
  if (last_comma < first_point && first_point == last_point) {
    std::string whole;
    if (!grouped(s.substr(0, first_point), ',', whole)) return false;
    body.point_decimal = true;
    return decimal(whole, s.substr(first_point + 1), body.number);
  }
  return false;
}

// Powers of ten that are exact doubles.
constexpr double exact_powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The cells of most lists: a sign, digits and at most one separator, no
// more than 15 digits. Their value is the digits as an integer divided by
// an exact power of ten, which rounds as reading the text would. False
// when the cell needs the full reading.
bool read_plain(std::string_view text, ValueCell& cell) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  uint64_t digits = 0;
  int count = 0, whole = 0, fraction = -1;
  char mark = 0;
  char first = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (digit(c)) {
      if (++count > 15) return false;
      if (!first) first = c;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (mark) ++fraction;
    } else if ((c == '.' || c == ',') && !mark) {
      mark = c;
      whole = count;
      fraction = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  cell.kind = ValueCell::Kind::Number;
  if (mark == '.' && fraction == 3 && whole >= 1 && whole <= 3 && first != '0') {
    // "1.500": its thousands reading; the column decides.
    cell.kind = ValueCell::Kind::Ambiguous;
    fraction = 0;
  } else {
    cell.contrary = mark == '.' && fraction > 0;
  }
  const double value = static_cast<double>(digits) / exact_powers[fraction > 0 ? fraction : 0];
  cell.value = negative ? -value : value;
  return true;
}

}  // namespace

ValueCell read_value_cell(std::string_view text) {
  ValueCell cell;
  if (read_plain(text, cell)) return cell;
  std::string s;
  s.reserve(text.size());
  if (!compact(text, s)) {
    cell.kind = ValueCell::Kind::Unread;
    return cell;
  }
  if (s.empty()) return cell;
  cell.kind = ValueCell::Kind::Unread;

  // Apostrophes count for nothing; between digits they group them.
  bool apostrophes = false;
  std::string t;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != apostrophe) {
      t += s[i];
    } else if (i > 0 && i + 1 < s.size() && digit(s[i - 1]) && digit(s[i + 1])) {
      apostrophes = true;
    }
  }

  // A sign, a currency and a percent sign, each once at most, around the
  // number.
  bool negative = false, signed_ = false, currency = false, percent = false;
  std::size_t begin = 0, end = t.size(), length = 0;
  for (;;) {
    if (begin < end && (t[begin] == '-' || t[begin] == '+') && !signed_) {
      signed_ = true;
      negative = t[begin] == '-';
      ++begin;
    } else if (!currency && currency_at(std::string_view(t).substr(0, end), begin, length)) {
      currency = true;
      begin += length;
    } else {
      break;
    }
  }
  for (;;) {
    if (begin < end && (t[end - 1] == '-' || t[end - 1] == '+') && !signed_) {
      signed_ = true;
      negative = t[end - 1] == '-';
      --end;
    } else if (begin < end && t[end - 1] == '%' && !percent && !currency) {
      percent = true;
      --end;
    } else if (!currency && !percent && end >= begin + 1 &&
               ((t[end - 1] == euro && currency_at(t, end - 1, length)) ||
                (end >= begin + 3 && currency_at(t, end - 3, length) && length == 3))) {
      currency = true;
      end -= length;
    } else {
      break;
    }
  }
  Body body;
  if (begin >= end || !read_body(std::string_view(t).substr(begin, end - begin), body)) return cell;
  // "25 %" reads as "25e-2", so that the hundredth is rounded only once.
  const bool exponent = body.number.find('e') != std::string::npos;
  if (percent && !exponent) body.number += "e-2";
  double value = 0;
  const char* const first = body.number.data();
  const auto [ptr, error] = std::from_chars(first, first + body.number.size(), value);
  if (error != std::errc() || ptr != first + body.number.size() || !std::isfinite(value)) return cell;
  if (percent && exponent) value /= 100;
  cell.kind = body.ambiguous ? ValueCell::Kind::Ambiguous : ValueCell::Kind::Number;
  cell.value = negative ? -value : value;
  cell.contrary = apostrophes || body.point_decimal;
  return cell;
}

}  // namespace pipeline
