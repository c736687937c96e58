/*
 * Decodes Base64 through a 256-entry lookup table filled at compile time. decode_base64 sizes its
 * output for the full groups, writes those through a raw pointer, then appends the one to three
 * bytes of the last group. A symbol outside the alphabet ends the work with nothing, and bytes
 * already written are dropped.
 */
#include "base64.hpp"

#include <array>
#include <cstdint>

namespace zelvo::commands {

namespace {

constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> make_table() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}

constexpr auto kValue = make_table();

inline int value_of(char c) { return kValue[static_cast<unsigned char>(c)]; }

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  // Must come before the subtraction below, which would wrap around for an empty text.
  if (text.empty()) return out;

  // Every group but the last is four plain symbols.
  const std::size_t full = text.size() - 4;
  out.resize(full / 4 * 3);
  char* dst = out.data();
  for (std::size_t i = 0; i < full; i += 4) {
    const int a = value_of(text[i]), b = value_of(text[i + 1]), c = value_of(text[i + 2]), d = value_of(text[i + 3]);
    // kInvalid is -1, all bits set, so one bad symbol makes the whole OR negative. This also
    // refuses "=" in any group before the last.
    if ((a | b | c | d) < 0) return std::nullopt;
    const std::uint32_t n =
        (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | std::uint32_t(d);
    *dst++ = static_cast<char>(n >> 16);
    *dst++ = static_cast<char>(n >> 8);
    *dst++ = static_cast<char>(n);
  }

  // The last group: "xxxx", "xxx=" or "xx==", with the bits that stand for
  // no byte all zero.
  const std::string_view last = text.substr(full);
  const int a = value_of(last[0]), b = value_of(last[1]);
  if ((a | b) < 0) return std::nullopt;
  if (last[2] == '=') {
    // The byte takes all six bits of a and the top two of b, so the low four of b must be zero:
    // "QQ==" has a = 16, b = 16 and gives 0x41, while "QR==" has b = 17 and is refused.
    if (last[3] != '=' || (b & 0x0F) != 0) return std::nullopt;
    out.push_back(static_cast<char>((a << 2) | (b >> 4)));
    return out;
  }
  const int c = value_of(last[2]);
  if (c < 0) return std::nullopt;
  if (last[3] == '=') {
    if ((c & 0x03) != 0) return std::nullopt;
    out.push_back(static_cast<char>((a << 2) | (b >> 4)));
    out.push_back(static_cast<char>(((b & 0x0F) << 4) | (c >> 2)));
    return out;
  }
  const int d = value_of(last[3]);
  if (d < 0) return std::nullopt;
  out.push_back(static_cast<char>((a << 2) | (b >> 4)));
  out.push_back(static_cast<char>(((b & 0x0F) << 4) | (c >> 2)));
  out.push_back(static_cast<char>(((c & 0x03) << 6) | d));
  return out;
}

}  // namespace zelvo::commands
