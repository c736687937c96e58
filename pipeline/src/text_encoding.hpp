#pragma once
#include <cstddef>
#include <string_view>

namespace pipeline {

// The encodings in which spreadsheet programs save lists: UTF-8 ("CSV
// UTF-8"), Windows-1252 (German Excel's plain "CSV") and UTF-16 ("Unicode-
// Text", with its byte order mark); and files that are no text at all.
enum class Encoding { Utf8, Windows1252, Utf16Le, Utf16Be, Binary };

struct SniffedEncoding {
  Encoding encoding = Encoding::Utf8;
  // For UTF-8: the start held ASCII only, so a byte further on that is no
  // UTF-8 means Windows-1252 as well.
  bool ascii_only = false;
};

// Decides by the file's first bytes: a byte order mark, the signature of
// an old workbook or an archive, NUL bytes, or bytes that are no UTF-8.
SniffedEncoding sniff_encoding(std::string_view start);

// Writes the UTF-8 form of the first `size` bytes of the file `from`, a text
// in `encoding` (Windows-1252 or UTF-16), to the empty file `to`, without a
// byte order mark; a UTF-16 unit that stands for no character becomes
// U+FFFD. The text is cut into stretches of at least `least` bytes, one per
// thread, each walked twice in place through a mapping of both files: once
// to measure, once to write. Throws std::system_error when a file cannot be
// mapped or sized.
void copy_as_utf8(int from, std::size_t size, Encoding encoding, int to, std::size_t least = std::size_t{1} << 20);

}  // namespace pipeline
