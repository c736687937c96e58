#pragma once
#include <cstddef>
#include <functional>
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

// Turns a whole file in `encoding` (Windows-1252 or UTF-16) into UTF-8,
// without a byte order mark; a UTF-16 unit that stands for no character
// becomes U+FFFD. `room` is asked once for a buffer of the UTF-8 size.
void to_utf8(std::string_view text, Encoding encoding, const std::function<char*(std::size_t)>& room);

}  // namespace pipeline
