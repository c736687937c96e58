/*
 * Turns a request URL into a complete response. The path is cut out of the URL and decoded,
 * matched against the asset table through a chain of fallback keys, and the entry found is
 * decompressed. The content type is settled after that step because it can depend on the
 * decompressed bytes. HTML entries also get a policy header carrying the script digests. Failures
 * come back as plain-text responses with status 500.
 */
#include "assets/app_protocol.hpp"

#include <brotli/decode.h>

#include <array>

#include "text/percent.hpp"
#include "text/utf8.hpp"

namespace zelvo::assets {
namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// The path part of a full URL ("zelvo://localhost/a?b" gives "/a?b"); a text
// without a scheme is taken as a path already.
std::string_view url_path(std::string_view url) {
  std::size_t sep = url.find("://");
  if (sep == std::string_view::npos || url.find_first_of("/?#") < sep) return url;
  std::string_view rest = url.substr(sep + 3);
  std::size_t start = rest.find_first_of("/?#");
  return start == std::string_view::npos ? std::string_view{} : rest.substr(start);
}

// Body signatures. HTML is recognised the way browsers sniff it: after
// leading white space, one of a few tags, case-insensitive, followed by a
// blank or ">".
constexpr std::array<std::string_view, 17> kHtmlStarts = {
    "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
    "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--"};

struct Signature {
  std::string_view magic;
  std::string_view mime;
};
// The icon signature states its length because it starts with a zero byte, where a plain literal
// would end and leave an empty magic that matches every body.
constexpr std::array<Signature, 7> kBinarySignatures = {{
    {"\x89PNG\r\n\x1A\n", "image/png"},
    {"GIF87a", "image/gif"},
    {"GIF89a", "image/gif"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {std::string_view("\x00\x00\x01\x00", 4), "image/x-icon"},
    {"%PDF-", "application/pdf"},
    {"wOF2", "font/woff2"},
}};

std::string_view sniffed_type(std::span<const std::uint8_t> body) {
  std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  for (const Signature& s : kBinarySignatures) {
    if (text.substr(0, s.magic.size()) == s.magic) return s.mime;
  }
  // A UTF-8 byte order mark would otherwise hide the tag behind it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t start = text.find_first_not_of(" \t\n\f\r");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  for (std::string_view tag : kHtmlStarts) {
    // The byte after the tag must exist and end the name, so "<B" does not claim "<BLINK>".
    if (text.size() > tag.size() && ascii_iequals(text.substr(0, tag.size()), tag) &&
        (text[tag.size()] == ' ' || text[tag.size()] == '>')) {
      return "text/html";
    }
  }
  return {};
}

struct Extension {
  std::string_view ext;
  std::string_view mime;
};
constexpr std::array<Extension, 14> kExtensions = {{
    {".html", "text/html"},
    {".htm", "text/html"},
    {".css", "text/css"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".jpg", "image/jpeg"},
    {".woff2", "font/woff2"},
    {".txt", "text/plain"},
    {".wasm", "application/wasm"},
    {".webp", "image/webp"},
}};

std::string_view extension_type(std::string_view path) {
  for (const Extension& e : kExtensions) {
    if (ends_with(path, e.ext)) return e.mime;
  }
  return "application/octet-stream";
}

Response plain_error(std::string_view prefix, std::string_view path) {
  Response r;
  r.status = 500;
  r.mime = "text/plain";
  r.data.assign(prefix.begin(), prefix.end());
  r.data.insert(r.data.end(), path.begin(), path.end());
  return r;
}

}  // namespace

const std::string* Response::header(std::string_view name) const& {
  for (const auto& [key, value] : headers) {
    if (ascii_iequals(key, name)) return &value;
  }
  return nullptr;
}

// Escapes become bytes before the UTF-8 repair, so a character spread over "%C3%BC" is whole when
// it is checked.
std::string percent_decode(std::string_view path) { return text::to_valid_utf8(text::percent_decode_bytes(path)); }

// All input is offered at once, so a decoder that asks for more has met a truncated stream; the
// loop ends and the result is false. Each pass drains at most 65,536 bytes: an output of 100,000
// bytes takes two. On failure `out` may hold a partial result.
bool brotli_decompress(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
  out.clear();
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return false;
  std::size_t avail_in = in.size();
  const std::uint8_t* next_in = in.data();
  std::array<std::uint8_t, 1 << 16> chunk;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t avail_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.insert(out.end(), chunk.data(), next_out);
  }
  BrotliDecoderDestroyInstance(state);
  // Trailing bytes behind a complete stream mean the entry is not what the
  // build wrote.
  return result == BROTLI_DECODER_RESULT_SUCCESS && avail_in == 0;
}

std::string content_type(std::string_view requested_path, std::span<const std::uint8_t> body) {
  // An SVG is XML and could be mistaken for other markup by its body.
  if (ends_with(requested_path, ".svg")) return "image/svg+xml";
  // Content goes before the name because "/x.js" may have fallen back to the start page, which
  // must not be labelled as script.
  std::string_view sniffed = sniffed_type(body);
  if (!sniffed.empty()) return std::string(sniffed);
  return std::string(extension_type(requested_path));
}

Response answer_request(std::string_view url, const AssetTable& table, const Policy& policy, std::string_view origin) {
  std::string_view raw = url_path(url);
  // The query is cut before decoding, so an encoded "%3F" stays part of the name. "/a/?x" becomes
  // "/a/", then "/a".
  raw = raw.substr(0, raw.find_first_of("?#"));
  if (ends_with(raw, "/")) raw.remove_suffix(1);
  std::string path = percent_decode(raw);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }

  const AssetEntry* entry = nullptr;
  // For "a" the keys tried are "/a", "/a.html", "/a/index.html" and "/index.html". An unknown path
  // thus gets the start page, and the error below needs a table without that entry.
  for (const std::string& key :
       {"/" + path, "/" + path + ".html", "/" + path + "/index.html", std::string("/index.html")}) {
    if ((entry = table.find(key))) break;
  }
  if (!entry) return plain_error("asset not found: ", path);

  Response r;
  if (!brotli_decompress(entry->brotli, r.data)) return plain_error("asset unreadable: ", path);
  r.status = 200;
  r.mime = content_type(path, r.data);
  // Tested on the entry's key, since the requested path may lack the extension or have fallen back
  // to the start page.
  if (ends_with(entry->key, ".html")) {
    std::vector<std::string_view> digests(table.file_digests.begin(), table.file_digests.end());
    digests.insert(digests.end(), entry->inline_digests.begin(), entry->inline_digests.end());
    r.headers.emplace_back("Content-Security-Policy", amended_policy(policy, digests));
  }
  r.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
  return r;
}

}  // namespace zelvo::assets
