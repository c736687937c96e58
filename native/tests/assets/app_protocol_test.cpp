// The app protocol over small tables built here, so every lookup step and
// every header can be checked with bodies that say which entry answered.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "assets/app_protocol.hpp"

namespace zelvo::assets {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Compresses `text` in one call. `size` goes in as the buffer's capacity and comes back as the
// bytes written, hence the resize. The check is an EXPECT because ASSERT macros need a function
// that returns void.
std::vector<std::uint8_t> brotli(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

std::string body(const Response& r) { return std::string(r.data.begin(), r.data.end()); }

// Owns the bytes a table's spans point at.
class TestTable {
 public:
  // `key` starts with a slash, and `text` is the body before compression. The digests are views,
  // so whatever they point at must outlive the table; the tests pass literals.
  struct File {
    std::string key;
    std::string text;
    std::vector<std::string_view> inline_digests = {};
  };

  TestTable(std::vector<File> files, std::vector<std::string_view> file_digests)
      : files_(std::move(files)), file_digests_(std::move(file_digests)) {
    // The order matters, because each stage views the one before: the packed bytes first, then the
    // entries that point at them, then the table over the finished entries. Growing entries_ after
    // that could move it and leave table_ pointing at freed memory. A copied TestTable would still
    // view the members of the first.
    for (const File& f : files_) packed_.push_back(brotli(f.text));
    for (std::size_t i = 0; i < files_.size(); ++i) {
      entries_.push_back({files_[i].key, packed_[i], files_[i].inline_digests});
    }
    table_ = {entries_, file_digests_};
  }
  const AssetTable& table() const { return table_; }
  // Replaces an entry's stored bytes, as a damaged build would leave them.
  void corrupt(std::size_t index, std::vector<std::uint8_t> bytes) {
    // `index` counts in the order the files were passed in. The move gives the slot another
    // buffer, so the entry must be pointed at it again; table_ views entries_ in place and sees
    // the change without being rebuilt.
    packed_[index] = std::move(bytes);
    entries_[index].brotli = packed_[index];
  }

 private:
  std::vector<File> files_;
  std::deque<std::vector<std::uint8_t>> packed_;
  std::vector<AssetEntry> entries_;
  std::vector<std::string_view> file_digests_;
  AssetTable table_;
};

constexpr std::string_view kIndex = "<!DOCTYPE html>\n<html><body>start page</body></html>\n";
constexpr std::string_view kDocs = "<html><body>docs page</body></html>";

constexpr std::string_view kDirectives[] = {"default-src 'self'", "style-src 'self' 'unsafe-inline'",
                                            "script-src 'self' 'unsafe-inline'", "object-src 'none'"};
// A browser ignores 'unsafe-inline' in a directive that also lists a hash, so adding digests to
// style-src would switch inline styles off. That is why it is exempt.
constexpr std::string_view kUnamended[] = {"style-src"};
constexpr Policy kPolicy{kDirectives, kUnamended};
constexpr std::string_view kOrigin = "zelvo://localhost";

// Built once and shared, so tests must not change it. The NUL key needs the `s` suffix, or the
// literal would end at the NUL. The "replaced" key contains U+FFFD itself, so a request whose
// broken bytes decode to that character finds a file, which shows that decoding comes before the
// lookup.
const TestTable& page() {
  static const TestTable t(
      {
          {"/changelog.json", R"({"versionen":[]})"},
          {"/docs/index.html", std::string(kDocs), {"'sha256-DOCS'"}},
          {"/index.html", std::string(kIndex), {"'sha256-RAW'", "'sha256-ENGINE'"}},
          {"/karte-\xF0\x9F\x97\xBA.css", "emoji sheet"},
          {"/nul\0.txt"s, "nul file"},
          {"/replaced-\xEF\xBF\xBD.txt", "replacement file"},
          {"/studio.css", "body{color:red}"},
          {"/studio.js", "console.log('studio');"},
          {"/zelvo-logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
      },
      {"'sha256-FILE1'", "'sha256-FILE2'"});
  return t;
}

// Holds table, policy and origin fixed, so a test varies the URL alone.
Response ask(std::string_view url) { return answer_request(url, page().table(), kPolicy, kOrigin); }

// Pins the order within script-src: the directive's own sources, then the digests shared by all
// pages, then the page's inline digests. Directives are joined by "; " with none at the end.
const std::string kIndexPolicy =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; "
    "script-src 'self' 'unsafe-inline' 'sha256-FILE1' 'sha256-FILE2' 'sha256-RAW' 'sha256-ENGINE'; "
    "object-src 'none'";

struct Case {
  std::string_view url;
  std::string_view body;  // of the entry expected to answer
  std::string_view mime;
  // Follows the body, not the MIME type: "/missing.svg" is answered with the start page, so it
  // carries a policy although it is typed as an image.
  bool with_policy;
};

// Besides exact keys, the table covers the fallbacks: "/index" finds "/index.html", "/docs" finds
// "/docs/index.html", and a trailing slash is dropped. A path that matches nothing gets the start
// page with status 200, so a wrong lookup shows up in the body, not in the status.
TEST(AppProtocol, AnswersEachPathFromTheRightEntry) {
  const std::string css = "body{color:red}";
  const Case cases[] = {
      // the start page
      {"zelvo://localhost/", kIndex, "text/html", true},
      {"zelvo://localhost", kIndex, "text/html", true},
      {"", kIndex, "text/html", true},
      {"/", kIndex, "text/html", true},
      {"/index.html", kIndex, "text/html", true},
      {"/index.html?x=1#y", kIndex, "text/html", true},
      {"zelvo://localhost?x=1", kIndex, "text/html", true},
      // query and fragment are ignored
      {"/studio.css?v=2", css, "text/css", false},
      {"/studio.css#top", css, "text/css", false},
      {"zelvo://localhost/studio.css?a#b", css, "text/css", false},
      {"/changelog.json?nocache=1734512345", R"({"versionen":[]})", "application/json", false},
      // keys are case-sensitive: capitals name no file
      {"/STUDIO.JS", kIndex, "text/html", true},
      {"/Studio.css", kIndex, "text/html", true},
      // the lookup steps
      {"/index", kIndex, "text/html", true},
      {"/studio.css/", css, "text/css", false},
      {"/docs", kDocs, "text/html", true},
      {"/docs/", kDocs, "text/html", true},
      {"/docs/index", kDocs, "text/html", true},
      {"/no/such/file", kIndex, "text/html", true},
      // the viewer template is never served
      {"/templates/viewer.html", kIndex, "text/html", true},
      {"/viewer.html", kIndex, "text/html", true},
      // ".svg" is typed by the extension alone, even for the start page
      {"/zelvo-logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml", false},
      {"/missing.svg", kIndex, "image/svg+xml", true},
      {"/studio.js", "console.log('studio');", "text/javascript", false},
      // percent-decoding
      {"/%73tudio.css", css, "text/css", false},
      {"/studio%2Ecss", css, "text/css", false},
      {"/studio.css%3Fv=2", kIndex, "text/html", true},  // an encoded "?" cuts nothing
      {"/studio.css%", kIndex, "text/html", true},
      {"/karte-%F0%9F%97%BA.css", "emoji sheet", "text/css", false},
      {"/karte-\xF0\x9F\x97\xBA.css", "emoji sheet", "text/css", false},
      {"/replaced-%FF.txt", "replacement file", "text/plain", false},
      {"/replaced-%C3.txt", "replacement file", "text/plain", false},
      {"/nul%00.txt", "nul file", "text/plain", false},
      {"/nul.txt", kIndex, "text/html", true},
  };
  for (const Case& c : cases) {
    // All cases share the same lines below, so the trace is what tells which URL failed.
    SCOPED_TRACE("url: " + std::string(c.url));
    const Response r = ask(c.url);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(body(r), c.body);
    EXPECT_EQ(r.mime, c.mime);
    const std::string* csp = r.header("Content-Security-Policy");
    EXPECT_EQ(csp != nullptr, c.with_policy);
    // Only the start page's text is compared here; the docs page has other digests and its own
    // test.
    if (csp && c.body == kIndex) {
      EXPECT_EQ(*csp, kIndexPolicy);
    }
    const std::string* cors = r.header("access-control-allow-origin");
    // header() yields null for an absent header, so this must stop the test before the pointer is
    // read.
    ASSERT_NE(cors, nullptr);
    EXPECT_EQ(*cors, kOrigin);
  }
}

// The docs page must carry the shared FILE digests and its own DOCS digest, but not RAW or ENGINE,
// which belong to the start page.
TEST(AppProtocol, EachHtmlPageGetsItsOwnInlineDigestsBehindTheFileDigests) {
  const Response docs = ask("/docs");
  const std::string* csp = docs.header("Content-Security-Policy");
  ASSERT_NE(csp, nullptr);
  EXPECT_EQ(*csp,
            "default-src 'self'; style-src 'self' 'unsafe-inline'; "
            "script-src 'self' 'unsafe-inline' 'sha256-FILE1' 'sha256-FILE2' 'sha256-DOCS'; "
            "object-src 'none'");
}

// With no "/index.html" the last fallback fails too, and the message shows the path as it was
// looked up: "/a/b/?q" becomes "a/b", without query or outer slashes, and "%FF" appears as U+FFFD.
// An empty path is reported as index.html.
TEST(AppProtocol, WithoutTheStartPageAPathThatNamesNoFileIsA500) {
  TestTable only_css({{"/studio.css", "body{}"}}, {});
  struct Missing {
    std::string_view url;
    // An owning string, because the NUL case is built from a temporary that a view would outlive.
    std::string body;
  };
  const Missing cases[] = {
      {"/nothing", "asset not found: nothing"},
      {"/", "asset not found: index.html"},
      {"", "asset not found: index.html"},
      {"/a/b/?q", "asset not found: a/b"},
      {"/%F0%9F%97%BA", "asset not found: \xF0\x9F\x97\xBA"},
      {"/x%00y", "asset not found: x\0y"s},
      {"/x%FFy", "asset not found: x\xEF\xBF\xBDy"},
  };
  for (const Missing& c : cases) {
    SCOPED_TRACE("url: " + std::string(c.url));
    const Response r = answer_request(c.url, only_css.table(), kPolicy, kOrigin);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.mime, "text/plain");
    EXPECT_EQ(body(r), c.body);
    EXPECT_EQ(r.header("Content-Security-Policy"), nullptr);
  }
  // The missing start page affects only paths that need it; a file that is present is still
  // served.
  const Response css = answer_request("/studio.css", only_css.table(), kPolicy, kOrigin);
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(body(css), "body{}");
}

TEST(AppProtocol, AnEmptyTableAnswersEveryRequestWith500) {
  const AssetTable empty{};
  const Response r = answer_request("/index.html", empty, kPolicy, kOrigin);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(body(r), "asset not found: index.html");
}

// The start page is in the table on purpose: a damaged entry must answer 500 and must not fall
// through to it the way an unknown path does.
TEST(AppProtocol, ADamagedEntryIsA500NotAnEmptyPage) {
  const std::vector<std::uint8_t> garbage = {0x1b, 0xff, 0x00, 0x42, 0x13, 0x37};
  // A complete stream with one byte too many: leftover input counts as damage even though the body
  // decoded in full.
  std::vector<std::uint8_t> trailing = brotli("body{}");
  trailing.push_back(0x00);
  // The third case is an entry with no stored bytes, which is damage as well and not an empty
  // file.
  for (const auto& bytes : {garbage, trailing, std::vector<std::uint8_t>{}}) {
    TestTable t({{"/index.html", std::string(kIndex)}, {"/studio.css", "body{}"}}, {});
    // Index 1 is "/studio.css", the second file passed in.
    t.corrupt(1, bytes);
    const Response r = answer_request("/studio.css", t.table(), kPolicy, kOrigin);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.mime, "text/plain");
    EXPECT_EQ(body(r), "asset unreadable: studio.css");
  }
}

// Each longest prefix of a valid sequence becomes one replacement, and every other bad byte gets
// its own. E2 82 is a proper start cut short, so it gives one. In F4 90 80 80 the 90 cannot follow
// F4, so F4 stands alone and the three continuation bytes each add one, four in all. A "%" without
// two hex digits is kept as text.
TEST(AppProtocol, PercentDecodingTurnsBrokenUtf8IntoReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::pair<std::string_view, std::string> cases[] = {
      // valid input
      {"abc", "abc"},
      {"%41%62", "Ab"},
      {"%c3%a4", "\xC3\xA4"},  // lower-case hex digits
      {"%C3%A4", "\xC3\xA4"},
      {"\xC3\xA4", "\xC3\xA4"},  // already decoded
      {"%F0%9F%97%BA", "\xF0\x9F\x97\xBA"},
      {"%F4%8F%BF%BF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last code point
      {"%00", "\0"s},
      {"a%00b", "a\0b"s},
      {"%2541", "%41"},  // decoded once, not twice
      {"%2F", "/"},
      // "%" without two hex digits stays
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"100%", "100%"},
      // invalid UTF-8
      {"%FF", fffd},
      {"%E4", fffd},                                // a Latin-1 byte
      {"%C3", fffd},                                // cut short at the end
      {"%E2%82", fffd},                             // cut short: one replacement for the prefix
      {"%F0%9F%97x", fffd + "x"},                   // cut short before a letter
      {"%C0%AF", fffd + fffd},                      // overlong
      {"%ED%A0%80", fffd + fffd + fffd},            // a UTF-16 surrogate
      {"%F4%90%80%80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"%80", fffd},                                // a lone continuation byte
      {"\xFF"
       "a",
       fffd + "a"},
      {"%C3%A4%FF%C3%A4", "\xC3\xA4" + fffd + "\xC3\xA4"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE("input: " + std::string(in));
    EXPECT_EQ(percent_decode(in), out);
  }
}

// The precedence the cases pin down: ".svg" wins over any body, then a recognised body wins over
// the path, then the extension decides, and application/octet-stream is left for the rest.
// Extensions are case-sensitive, so "studio.CSS" gets no CSS type.
TEST(AppProtocol, ContentTypeFromBodySignatureThenExtension) {
  struct TypeCase {
    std::string_view path;
    std::string_view body;
    std::string_view mime;
  };
  const TypeCase cases[] = {
      // HTML is recognised by its body, whatever the path says
      {"studio.css", "<!DOCTYPE html><html>", "text/html"},
      {"x.json", "  \n<html lang=\"de\">", "text/html"},
      {"x", "\xEF\xBB\xBF<!doctype html>", "text/html"},
      {"x.js", "<BODY>", "text/html"},
      {"x.js", "<!-- comment", "text/html"},
      {"x.js", "<html", "text/javascript"},  // no tag end: not HTML
      {"x.js", "<htmlx>", "text/javascript"},
      {"x.txt", "\x89PNG\r\n\x1A\n....", "image/png"},
      // ".svg" by extension alone
      {"missing.svg", "<!DOCTYPE html><html>", "image/svg+xml"},
      {"zelvo-logo.svg", "<svg/>", "image/svg+xml"},
      // otherwise the extension
      {"studio.css", "body{}", "text/css"},
      {"studio.js", "(()=>{})()", "text/javascript"},
      {"changelog.json", "{}", "application/json"},
      {"a/b.png", "", "image/png"},
      {"studio.CSS", "body{}", "application/octet-stream"},
      {"noext", "data", "application/octet-stream"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE("path: " + std::string(c.path));
    // content_type takes bytes, while the cases are written as text; the length is passed along,
    // so an empty body such as that of "a/b.png" is a valid input.
    const auto* p = reinterpret_cast<const std::uint8_t*>(c.body.data());
    EXPECT_EQ(content_type(c.path, {p, c.body.size()}), c.mime);
  }
}

TEST(Policy, OnlyScriptSrcIsAmendedAndNeverAnUnamendedDirective) {
  const std::string_view digests[] = {"'sha256-A'", "'sha256-B'"};
  EXPECT_EQ(policy_text(kPolicy),
            "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline'; "
            "object-src 'none'");
  EXPECT_EQ(amended_policy(kPolicy, digests),
            "default-src 'self'; style-src 'self' 'unsafe-inline'; "
            "script-src 'self' 'unsafe-inline' 'sha256-A' 'sha256-B'; object-src 'none'");
  // Listing script-src as unamended must stop the digests altogether, leaving the plain policy
  // text.
  constexpr std::string_view frozen[] = {"script-src"};
  EXPECT_EQ(amended_policy({kDirectives, frozen}, digests), policy_text(kPolicy));
}

TEST(Policy, TheBuiltInPolicyHasItsElevenDirectivesInOrder) {
  const std::string_view names[] = {"default-src", "connect-src", "img-src",   "style-src", "script-src", "font-src",
                                    "worker-src",  "object-src",  "frame-src", "base-uri",  "form-action"};
  const Policy& p = builtin_policy();
  // Stops the test on a different count, because the loop below indexes the directives by the
  // length of `names`.
  ASSERT_EQ(p.directives.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    // The name is the text before the first space; a directive without one is compared whole.
    EXPECT_EQ(p.directives[i].substr(0, p.directives[i].find(' ')), names[i]);
  }
  ASSERT_EQ(p.unamended.size(), 1u);
  EXPECT_EQ(p.unamended[0], "style-src");
  const std::string_view digest[] = {"'sha256-X'"};
  const std::string text = amended_policy(p, digest);
  // The "; " directly after 'unsafe-inline' proves that no digest was added to style-src. In the
  // next check the same ending shows that the digest is the last source of script-src.
  EXPECT_NE(text.find("style-src 'self' 'unsafe-inline'; "), std::string::npos);
  EXPECT_NE(text.find("script-src 'self' 'unsafe-inline' 'sha256-X'; "), std::string::npos);
  EXPECT_EQ(text.find("unsafe-eval"), std::string::npos);
}

// The text contains a NUL and multi-byte characters, so the round trip also shows that length, not
// a terminator, bounds the data.
TEST(Brotli, RejectsDamagedStreams) {
  std::vector<std::uint8_t> out;
  const std::vector<std::uint8_t> good = brotli("Zelvo \xF0\x9F\x97\xBA \0 Karte"sv);
  ASSERT_TRUE(brotli_decompress(good, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "Zelvo \xF0\x9F\x97\xBA \0 Karte"sv);
  // One byte short: a stream that ends early must be refused, even if much of its text could
  // already be decoded.
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
  EXPECT_FALSE(brotli_decompress(cut, out));
  // No input is not an empty text: even that compresses to at least one byte.
  EXPECT_FALSE(brotli_decompress({}, out));
}

// The letters step by 15 and repeat every 26 (A, P, E, T, I, ...), so a very small stream expands
// to 300000 bytes and the output has to grow far beyond the size of its input.
TEST(Brotli, DecompressesBodiesLargerThanOneChunk) {
  std::string big;
  // Unsigned: i * 7919 overflows an int before the loop ends.
  for (unsigned i = 0; i < 300000; ++i) big += static_cast<char>('A' + (i * 7919u) % 26u);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(brotli_decompress(brotli(big), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), big);
}

}  // namespace
}  // namespace zelvo::assets
