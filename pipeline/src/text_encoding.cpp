#include "text_encoding.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <system_error>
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

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

constexpr char* put_utf8(char32_t c, char* out) {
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

// A character's UTF-8 bytes, padded to four so that they are copied as one
// word; the bytes behind its length are overwritten by the next character.
struct Utf8Form {
  char bytes[4] = {};
  unsigned char length = 0;
};

constexpr std::array<Utf8Form, 256> cp1252_forms = [] {
  std::array<Utf8Form, 256> forms{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? cp1252_high[byte - 0x80] : byte;
    Utf8Form& form = forms[byte];
    form.length = static_cast<unsigned char>(put_utf8(c, form.bytes) - form.bytes);
  }
  return forms;
}();

uint64_t word_at(const unsigned char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// A word whose bytes are a, b, a, b, ... in memory, whatever the machine's
// byte order.
uint64_t repeated(unsigned char a, unsigned char b) {
  const unsigned char bytes[8] = {a, b, a, b, a, b, a, b};
  return word_at(bytes);
}

// Lists are mostly digits and separators: eight bytes of plain ASCII, or
// four UTF-16 units of it, pass in one step. Without `write` the functions
// only measure the UTF-8 form; both passes share one walk, so that they
// agree on every byte. Nothing is written behind the form's end, where the
// next thread writes.
template <bool write>
std::size_t from_cp1252(const unsigned char* s, std::size_t n, char* out) {
  const uint64_t high = repeated(0x80, 0x80);
  std::size_t size = 0;
  std::size_t i = 0;
  // The last three bytes are left to the exact copy below: each gives at
  // least one byte, which covers the padding of the character before them.
  for (; i + 8 + 3 <= n; i += 8) {
    if ((word_at(s + i) & high) == 0) {
      if constexpr (write) std::memcpy(out + size, s + i, 8);
      size += 8;
      continue;
    }
    for (std::size_t k = 0; k < 8; ++k) {
      const Utf8Form& form = cp1252_forms[s[i + k]];
      if constexpr (write) std::memcpy(out + size, form.bytes, sizeof form.bytes);
      size += form.length;
    }
  }
  for (; i < n; ++i) {
    const Utf8Form& form = cp1252_forms[s[i]];
    if constexpr (write) std::memcpy(out + size, form.bytes, form.length);
    size += form.length;
  }
  return size;
}

constexpr bool high_surrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

template <bool little>
char32_t unit_at(const unsigned char* at) {
  return little ? at[0] | (at[1] << 8) : (at[0] << 8) | at[1];
}

template <bool write, bool little>
std::size_t from_utf16(const unsigned char* s, std::size_t units, char* out) {
  const uint64_t not_ascii = little ? repeated(0x80, 0xFF) : repeated(0xFF, 0x80);
  const std::size_t low_byte = little ? 0 : 1;
  std::size_t size = 0;
  std::size_t i = 0;
  while (i < units) {
    if (i + 4 <= units && (word_at(s + 2 * i) & not_ascii) == 0) {
      if constexpr (write)
        for (std::size_t k = 0; k < 4; ++k) out[size + k] = static_cast<char>(s[2 * (i + k) + low_byte]);
      size += 4;
      i += 4;
      continue;
    }
    char32_t c = unit_at<little>(s + 2 * i++);
    if (high_surrogate(c) && i < units && low_surrogate(unit_at<little>(s + 2 * i))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit_at<little>(s + 2 * i++) - 0xDC00);
    } else if (high_surrogate(c) || low_surrogate(c)) {
      c = 0xFFFD;
    }
    if constexpr (write) {
      size = static_cast<std::size_t>(put_utf8(c, out + size) - out);
    } else {
      size += utf8_length(c);
    }
  }
  return size;
}

// The UTF-8 form of `n` bytes of whole characters (or its length).
template <bool write>
std::size_t decode(const unsigned char* s, std::size_t n, Encoding encoding, char* out) {
  switch (encoding) {
    case Encoding::Windows1252: return from_cp1252<write>(s, n, out);
    case Encoding::Utf16Le: return from_utf16<write, true>(s, n / 2, out);
    default: return from_utf16<write, false>(s, n / 2, out);
  }
}

std::system_error system_failure(const char* call) { return {errno, std::generic_category(), call}; }

// A shared mapping of a file, unmapped with its owner.
class Mapping {
 public:
  Mapping(int fd, std::size_t size, int protection) : size_(size) {
    if (size && (data_ = ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0)) == MAP_FAILED) {
      data_ = nullptr;
      throw system_failure("mmap");
    }
  }
  ~Mapping() {
    if (data_) ::munmap(data_, size_);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  unsigned char* bytes() const { return static_cast<unsigned char*>(data_); }

  // Maps the pages of [from, from + size) in one call, so that the threads
  // do not fault them in one at a time; where the system cannot, the faults
  // do it all the same.
  void populate(std::size_t from, std::size_t size, int advice) const {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t start = from / page * page;
    if (size) ::madvise(bytes() + start, from + size - start, advice);
  }

 private:
  void* data_ = nullptr;
  std::size_t size_;
};

// One thread's stretch of the text, cut so that no surrogate pair spans two
// stretches, and the place of its UTF-8 form.
struct Stretch {
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t utf8_size = 0;
  std::size_t utf8_at = 0;
};

// The text (behind a UTF-16 byte order mark) cut into one stretch per
// thread, at least `least` bytes each.
std::vector<Stretch> stretches(const unsigned char* s, std::size_t size, Encoding encoding, std::size_t least) {
  const bool utf16 = encoding != Encoding::Windows1252;
  const bool mark = size >= 2 && ((encoding == Encoding::Utf16Le && s[0] == 0xFF && s[1] == 0xFE) ||
                                  (encoding == Encoding::Utf16Be && s[0] == 0xFE && s[1] == 0xFF));
  std::size_t from = mark ? 2 : 0;
  const std::size_t unit = utf16 ? 2 : 1;
  // A UTF-16 text's odd last byte is no character.
  const std::size_t end = from + (size - from) / unit * unit;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const std::size_t count = std::clamp<std::size_t>((end - from) / std::max<std::size_t>(least, 1), 1, threads);
  auto after_high_surrogate = [&](std::size_t at) {
    return utf16 &&
           high_surrogate(encoding == Encoding::Utf16Le ? unit_at<true>(s + at - 2) : unit_at<false>(s + at - 2));
  };
  std::vector<Stretch> out;
  for (std::size_t t = 1; t < count; ++t) {
    std::size_t cut = std::max(from, (from + (end - from) / count * t) / unit * unit);
    while (cut < end && cut >= from + 2 && after_high_surrogate(cut)) cut += 2;
    out.push_back({from, cut});
    from = cut;
  }
  out.push_back({from, end});
  return out;
}

// Runs work(0) ... work(count - 1) on threads of their own and passes on
// the first failure.
void in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
  std::vector<std::exception_ptr> failures(count);
  auto guarded = [&](std::size_t i) {
    try {
      work(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < count; ++i) {
    try {
      threads.emplace_back(guarded, i);
    } catch (const std::system_error&) {
      guarded(i);  // no thread to be had: the work is done all the same
    }
  }
  guarded(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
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

void copy_as_utf8(int from, std::size_t size, Encoding encoding, int to, std::size_t least) {
  const Mapping text(from, size, PROT_READ);
  std::vector<Stretch> parts = stretches(text.bytes(), size, encoding, least);
  in_parallel(parts.size(), [&](std::size_t i) {
    Stretch& part = parts[i];
    text.populate(part.from, part.to - part.from, MADV_POPULATE_READ);
    part.utf8_size = decode<false>(text.bytes() + part.from, part.to - part.from, encoding, nullptr);
  });
  std::size_t total = 0;
  for (Stretch& part : parts) {
    part.utf8_at = total;
    total += part.utf8_size;
  }
  if (::ftruncate(to, static_cast<off_t>(total)) != 0) throw system_failure("ftruncate");
  const Mapping utf8(to, total, PROT_READ | PROT_WRITE);
  in_parallel(parts.size(), [&](std::size_t i) {
    const Stretch& part = parts[i];
    utf8.populate(part.utf8_at, part.utf8_size, MADV_POPULATE_WRITE);
    decode<true>(text.bytes() + part.from, part.to - part.from, encoding,
                 reinterpret_cast<char*>(utf8.bytes()) + part.utf8_at);
  });
}

}  // namespace pipeline
