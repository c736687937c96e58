#include "text_encoding.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace pipeline {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their
// Latin-1 code points, as Windows itself maps them.
constexpr char16_t cp1252_high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t cp1252(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? cp1252_high[byte - 0x80] : byte; }

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* put_utf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool has_bom(std::string_view text, Encoding encoding) {
  return text.size() >= 2 && ((encoding == Encoding::Utf16Le && text[0] == '\xFF' && text[1] == '\xFE') ||
                              (encoding == Encoding::Utf16Be && text[0] == '\xFE' && text[1] == '\xFF'));
}

// Calls `each` with every character of a UTF-16 text and where it ends.
template <typename Each>
void utf16_characters(std::string_view text, bool little, Each each) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size() & ~std::size_t{1};
  auto unit = [&](std::size_t i) -> char32_t { return little ? s[i] | (s[i + 1] << 8) : (s[i] << 8) | s[i + 1]; };
  for (std::size_t i = 0; i < n; i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 2 < n) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        each(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    each(u >= 0xD800 && u < 0xE000 ? char32_t{0xFFFD} : u);
  }
}

// The text cut into pieces for the threads, each cut after a line break
// (a UTF-16 one lies on a unit boundary, and no surrogate pair spans it).
std::vector<std::string_view> pieces(std::string_view text, Encoding encoding) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const std::size_t unit = encoding == Encoding::Windows1252 ? 1 : 2;
  const std::size_t size = text.size() / threads;
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (unsigned t = 1; t < threads && size > 4096; ++t) {
    std::size_t at = std::max(from, t * size) / unit * unit;
    const std::size_t low = encoding == Encoding::Utf16Be ? 1 : 0;
    while (at + unit <= text.size() && !(text[at + low] == '\n' && (unit == 1 || text[at + 1 - low] == 0))) at += unit;
    if (at + unit > text.size()) break;
    at += unit;
    out.push_back(text.substr(from, at - from));
    from = at;
  }
  out.push_back(text.substr(from));
  return out;
}

// Eight bytes of plain ASCII, or four UTF-16 units of it, at `at`.
bool ascii_word(const char* at, Encoding encoding) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  const uint64_t high = encoding == Encoding::Windows1252 ? 0x8080808080808080u
                        : encoding == Encoding::Utf16Le   ? 0xFF80FF80FF80FF80u
                                                          : 0x80FF80FF80FF80FFu;
  return (word & high) == 0;
}

// Walks a piece: `ascii` gets each word of eight bytes (Windows-1252) or
// four units (UTF-16) of plain ASCII, `character` every other character.
// Lists are mostly digits and separators, which then pass as they are.
template <typename Ascii, typename Character>
void walk(std::string_view piece, Encoding encoding, Ascii ascii, Character character) {
  std::size_t i = 0;
  const std::size_t n = encoding == Encoding::Windows1252 ? piece.size() : piece.size() & ~std::size_t{1};
  const bool little = encoding == Encoding::Utf16Le;
  while (i < n) {
    if (i + 8 <= n && ascii_word(piece.data() + i, encoding)) {
      ascii(piece.data() + i);
      i += 8;
    } else if (encoding == Encoding::Windows1252) {
      character(cp1252(static_cast<unsigned char>(piece[i++])));
    } else {
      // Up to the next line break, which no surrogate pair spans.
      std::size_t end = i;
      while (end + 2 <= n && !(piece[end + (little ? 0 : 1)] == '\n' && piece[end + (little ? 1 : 0)] == 0)) end += 2;
      end = std::min(end + 2, n);
      utf16_characters(piece.substr(i, end - i), little, character);
      i = end;
    }
  }
}

std::size_t piece_size(std::string_view piece, Encoding encoding) {
  std::size_t size = 0;
  const std::size_t word = encoding == Encoding::Windows1252 ? 8 : 4;
  walk(
      piece, encoding, [&](const char*) { size += word; }, [&](char32_t c) { size += utf8_length(c); });
  return size;
}

void piece_to_utf8(std::string_view piece, Encoding encoding, char* out) {
  const std::size_t low = encoding == Encoding::Utf16Be ? 1 : 0;
  walk(
      piece, encoding,
      [&](const char* at) {
        if (encoding == Encoding::Windows1252) {
          std::memcpy(out, at, 8);
          out += 8;
        } else {
          for (std::size_t k = 0; k < 8; k += 2) *out++ = at[k + low];
        }
      },
      [&](char32_t c) { out = put_utf8(c, out); });
}

// Valid UTF-8 up to the end, where a character may be cut off.
bool valid_utf8(std::string_view text, bool& ascii_only) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  ascii_only = true;
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    ascii_only = false;
    const std::size_t length = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    if (!length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= n) return true;
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    // Overlong three- and four-byte forms, surrogates and code points
    // beyond U+10FFFF.
    if ((c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] >= 0xA0) || (c == 0xF0 && s[i + 1] < 0x90) ||
        (c == 0xF4 && s[i + 1] >= 0x90))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

SniffedEncoding sniff_encoding(std::string_view start) {
  auto starts = [&](std::string_view prefix) { return start.substr(0, prefix.size()) == prefix; };
  if (starts("\xFF\xFE")) return {Encoding::Utf16Le};
  if (starts("\xFE\xFF")) return {Encoding::Utf16Be};
  if (starts("\xEF\xBB\xBF")) return {Encoding::Utf8};
  // An old workbook (OLE compound file), an .xlsx or other zip archive.
  if (starts("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || starts("PK\x03\x04")) return {Encoding::Binary};
  if (start.find('\0') != std::string_view::npos) {
    // UTF-16 without its mark: ASCII headings put a NUL beside every letter.
    if (start.size() >= 4 && start[0] != 0 && start[1] == 0 && start[2] != 0 && start[3] == 0)
      return {Encoding::Utf16Le};
    if (start.size() >= 4 && start[0] == 0 && start[1] != 0 && start[2] == 0 && start[3] != 0)
      return {Encoding::Utf16Be};
    return {Encoding::Binary};
  }
  SniffedEncoding sniffed;
  if (!valid_utf8(start, sniffed.ascii_only)) return {Encoding::Windows1252};
  return sniffed;
}

void to_utf8(std::string_view text, Encoding encoding, const std::function<char*(std::size_t)>& room) {
  if (has_bom(text, encoding)) text.remove_prefix(2);
  const std::vector<std::string_view> parts = pieces(text, encoding);
  // Each thread measures its piece, then writes it where the pieces
  // before it end.
  std::vector<std::size_t> sizes(parts.size());
  auto in_parallel = [&](const std::function<void(std::size_t)>& work) {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < parts.size(); ++i) threads.emplace_back(work, i);
    work(0);
    for (std::thread& thread : threads) thread.join();
  };
  in_parallel([&](std::size_t i) { sizes[i] = piece_size(parts[i], encoding); });
  std::vector<std::size_t> offsets{0};
  for (const std::size_t size : sizes) offsets.push_back(offsets.back() + size);
  char* const out = room(offsets.back());
  in_parallel([&](std::size_t i) { piece_to_utf8(parts[i], encoding, out + offsets[i]); });
}

}  // namespace pipeline
