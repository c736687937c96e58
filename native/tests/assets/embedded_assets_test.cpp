// The table the build generated from the page folder, checked against the
// folder itself: every file round-trips, and the served policy carries the
// digests of the served scripts, computed here independently of the
// generator (libsodium's SHA-256 and Base64 over the bytes on disk).
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "assets/app_protocol.hpp"
#include "assets/updater_key.hpp"
#include "assets/window_icon.hpp"

namespace zelvo::assets {
namespace {

namespace fs = std::filesystem;

// Both paths come from macros set by the build, so the tests read the page folder and the icon
// from disk and not through the table under test.
const fs::path kPageDir = ZELVO_TEST_PAGE_DIR;
const fs::path kIconFile = ZELVO_TEST_ICON_FILE;

// Binary mode keeps line endings as they are, so comparisons with the table are byte for byte. A
// file that cannot be opened yields an empty string, not an error.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string body(const Response& r) { return std::string(r.data.begin(), r.data.end()); }

std::string base64(const unsigned char* data, std::size_t size) {
  // The length libsodium reports includes the terminating NUL: a 32-byte hash needs 45 bytes here
  // and leaves 44 characters after the resize.
  std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string digest(std::string text) {
  // Each CR LF pair becomes a single LF before hashing, so "a\r\nb" is hashed as "a\nb"; a CR with
  // no LF behind it stays. The HTML parser normalises line endings too, and the browser hashes the
  // text it gets from there.
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(lf.data()), lf.size());
  // The single quotes belong to the source expression in the policy; without them the browser
  // would not read it as a hash.
  return "'sha256-" + base64(hash, sizeof hash) + "'";
}

// Texts of the inline script elements: from just behind the opening tag to
// just before its end tag (any case, as the HTML parser reads it), skipping
// elements with a src attribute.
std::vector<std::string> inline_scripts(const std::string& html) {
  // The search runs on a lower-case copy. Lowering byte by byte keeps the length, so offsets found
  // in the copy also cut the original, whose case must survive for the digest.
  std::string lower = html;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = lower.find("<script", at)) != std::string::npos) {
    // Only '>' or white space behind the seven characters of "<script" makes this a script tag; a
    // name that merely starts that way, such as "<scripts>", is passed over.
    const char next = at + 7 < lower.size() ? lower[at + 7] : '\0';
    if (next != '>' && !std::isspace(static_cast<unsigned char>(next))) {
      at += 7;
      continue;
    }
    const std::size_t tag_end = lower.find('>', at);
    if (tag_end == std::string::npos) break;
    const std::string attrs = lower.substr(at + 7, tag_end - at - 7);
    // An end tag counts only when white space, '>' or '/' follows its name, so "</scripts>" inside
    // the text does not end the element. Without an end tag the scan stops and the unfinished
    // element is left out.
    std::size_t close = lower.find("</script", tag_end + 1);
    while (close != std::string::npos && close + 8 < lower.size() &&
           !(std::isspace(static_cast<unsigned char>(lower[close + 8])) || lower[close + 8] == '>' ||
             lower[close + 8] == '/')) {
      close = lower.find("</script", close + 8);
    }
    if (close == std::string::npos) break;
    bool has_src = false;
    // A match must start a word and be followed by '=', with white space allowed between: "src =
    // x" counts, "data-src=x" and "srcset=x" do not.
    for (std::size_t s = attrs.find("src"); s != std::string::npos; s = attrs.find("src", s + 1)) {
      const bool starts_word = s == 0 || std::isspace(static_cast<unsigned char>(attrs[s - 1]));
      std::size_t e = s + 3;
      while (e < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[e]))) ++e;
      if (starts_word && e < attrs.size() && attrs[e] == '=') has_src = true;
    }
    // For "<script>1</script>" the tag ends at 7 and the end tag starts at 9, so one character
    // from offset 8 is taken: "1".
    if (!has_src) out.push_back(html.substr(tag_end + 1, close - tag_end - 1));
    // Going on behind the end tag keeps a "<script" written inside a script's own text from being
    // taken for another element.
    at = close + 8;
  }
  return out;
}

// The sources of one directive of a policy header.
std::vector<std::string> sources(const std::string& policy, const std::string& name) {
  // Directives are split at ';' first, then into words, which drops the blank after each
  // semicolon. The first directive of that name wins; a missing one gives the same empty list as
  // one without sources.
  std::stringstream directives(policy);
  std::string directive;
  while (std::getline(directives, directive, ';')) {
    std::stringstream words(directive);
    std::string word;
    words >> word;
    if (word != name) continue;
    std::vector<std::string> out;
    while (words >> word) out.push_back(word);
    return out;
  }
  return {};
}

bool has_start_page() { return embedded_assets().find("/index.html") != nullptr; }

TEST(EmbeddedAssets, EveryPageFileIsInTheTableAndRoundTrips) {
  if (!fs::is_directory(kPageDir)) GTEST_SKIP() << "no page folder at " << kPageDir << " (build the page first)";
  // The loop only goes from folder to table. The final count comparison covers the other
  // direction: an entry whose file has since been deleted makes the table larger than the folder.
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kPageDir)) {
    if (!e.is_regular_file()) continue;
    ++files;
    // Keys start with a slash and use forward slashes on any platform, so a file a.js in a
    // subfolder lib becomes "/lib/a.js".
    const std::string key = "/" + fs::relative(e.path(), kPageDir).generic_string();
    SCOPED_TRACE(key);
    const AssetEntry* entry = embedded_assets().find(key);
    ASSERT_NE(entry, nullptr) << "rebuild: the table predates this file";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(brotli_decompress(entry->brotli, bytes));
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == read_file(e.path())) << "stale or damaged entry";
    // The table has just been compared with the disk; this compares the served answer with the
    // table, so together they cover the whole way from file to response.
    const Response r = answer_request(key);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.data == bytes);
  }
  EXPECT_EQ(embedded_assets().entries.size(), files);
}

TEST(EmbeddedAssets, TheStartPagePolicyUnlocksExactlyTheServedScripts) {
  if (!has_start_page()) GTEST_SKIP() << "no index.html in the page folder " << kPageDir;
  // sodium_init returns 0 the first time and 1 when the library is already initialised, so both
  // must pass; only a negative result is a failure.
  ASSERT_EQ(sodium_init() >= 0, true);

  // The lists are compared as vectors, so order counts: the two keywords, the script files in the
  // order below, then the inline scripts in document order.
  std::vector<std::string> expected = {"'self'", "'unsafe-inline'"};
  for (const char* file : {"/studio.js", "/studio-history.js", "/native-export.js", "/update-status.js"}) {
    const Response r = answer_request(file);
    // The answer cannot tell whether the file exists, because unknown paths get the start page
    // with status 200. The table is asked instead, or the page's own digest would be expected for
    // a missing script.
    if (embedded_assets().find(file)) expected.push_back(digest(body(r)));
  }
  const Response page = answer_request("/");
  ASSERT_EQ(page.status, 200);
  const std::vector<std::string> inline_texts = inline_scripts(body(page));
  for (const std::string& text : inline_texts) expected.push_back(digest(text));

  const std::string* csp = page.header("Content-Security-Policy");
  ASSERT_NE(csp, nullptr);
  EXPECT_EQ(sources(*csp, "script-src"), expected);
  EXPECT_EQ(sources(*csp, "style-src"), (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(sources(*csp, "connect-src"), (std::vector<std::string>{"'self'"}));
  EXPECT_EQ(sources(*csp, "img-src"), (std::vector<std::string>{"'self'", "data:", "blob:"}));
  // The first two entries are keywords. Each digest has 8 characters of opening quote and
  // "sha256-", 44 of Base64 and a closing quote: 53.
  for (std::size_t i = 2; i < expected.size(); ++i) EXPECT_EQ(expected[i].size(), 53u);
  const Response by_name = answer_request("/index.html");
  const std::string* again = by_name.header("Content-Security-Policy");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(*again, *csp);
}

// Only digested inline scripts run, and the page's frame has two: the
// geodata and the map engine. A third would be refused in the window.
TEST(EmbeddedAssets, TheStartPageHasExactlyTheTwoInlineScripts) {
  if (!has_start_page()) GTEST_SKIP() << "no index.html in the page folder " << kPageDir;
  const Response page = answer_request("/index.html");
  EXPECT_EQ(inline_scripts(body(page)).size(), 2u);
  EXPECT_EQ(embedded_assets().find("/index.html")->inline_digests.size(), 2u);
}

TEST(EmbeddedAssets, StartPageAnswersUnknownPathsAsHtml) {
  if (!has_start_page()) GTEST_SKIP() << "no index.html in the page folder " << kPageDir;
  // The upper-case name shows that paths are matched by case: it gets the start page and not the
  // script.
  for (const char* url : {"zelvo://localhost/", "zelvo://localhost/STUDIO.JS", "/templates/viewer.html"}) {
    SCOPED_TRACE(url);
    const Response r = answer_request(url);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.mime, "text/html");
    EXPECT_NE(r.header("Content-Security-Policy"), nullptr);
    EXPECT_EQ(*r.header("Access-Control-Allow-Origin"), "zelvo://localhost");
  }
}

TEST(EmbeddedAssets, ServesTheKnownFilesWithTheirTypes) {
  const std::pair<const char*, const char*> types[] = {
      {"/index.html", "text/html"},
      {"/studio.css", "text/css"},
      {"/update-status.css", "text/css"},
      {"/zelvo-logo.svg", "image/svg+xml"},
      {"/studio.js", "text/javascript"},
      {"/studio-history.js", "text/javascript"},
      {"/native-export.js", "text/javascript"},
      {"/update-status.js", "text/javascript"},
      {"/changelog.json", "application/json"},
  };
  std::size_t present = 0;
  for (const auto& [key, mime] : types) {
    // Files not built yet are passed over; the test is skipped only when none of them is there.
    if (!embedded_assets().find(key)) continue;
    ++present;
    SCOPED_TRACE(key);
    const Response r = answer_request(key);
    EXPECT_EQ(r.mime, mime);
    // The policy travels with the start page alone; scripts, styles and the other files are served
    // without that header.
    EXPECT_EQ(r.header("Content-Security-Policy") != nullptr, std::string_view(key) == "/index.html");
  }
  if (present == 0) GTEST_SKIP() << "the page folder holds none of the page's files yet";
}

TEST(WindowIcon, IsThe32PixelImageOfTheIconFile) {
  const WindowIcon& icon = default_window_icon();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // 32 by 32 pixels at four bytes each make 4096.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Decoded independently of the generator, when ImageMagick is at hand.
  const std::string cmd = "convert '" + kIconFile.string() + "[0]' -depth 8 rgba:- 2>/dev/null";
  // A shell that cannot find convert still gives a valid pipe; that case shows up as a non-zero
  // exit status at pclose and skips the test there. "[0]" picks the first image of the icon file.
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) GTEST_SKIP() << "cannot run ImageMagick";
  std::string pixels;
  char buf[4096];
  // The output is read to its end before pclose, since closing earlier could make the child fail
  // while it is still writing.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) pixels.append(buf, n);
  if (pclose(pipe) != 0 || pixels.size() != 4096) GTEST_SKIP() << "ImageMagick's convert not available";
  // Compare the opaque pixels; fully transparent ones may differ in colour.
  int opaque = 0;
  for (std::size_t i = 0; i < 4096; i += 4) {
    const auto alpha = static_cast<std::uint8_t>(pixels[i + 3]);
    ASSERT_EQ(icon.rgba[i + 3], alpha) << "pixel " << i / 4;
    if (alpha == 0) continue;
    ++opaque;
    for (std::size_t c = 0; c < 3; ++c) {
      ASSERT_EQ(icon.rgba[i + c], static_cast<std::uint8_t>(pixels[i + c])) << "pixel " << i / 4;
    }
  }
  // Transparent pixels skip the colour check, so a nearly empty image could pass the loop. More
  // than 700 of the 1024 pixels must therefore have been compared in colour.
  EXPECT_GT(opaque, 700);
}

TEST(UpdaterKey, IsTheBase64OfATwoLineMinisignPublicKey) {
  ASSERT_EQ(sodium_init() >= 0, true);
  ASSERT_EQ(kUpdaterPublicKey.size(), 152u);
  // The encoded length is a roomy buffer: 152 Base64 characters decode to at most 114 bytes, and
  // len then gives the real size.
  std::string text(kUpdaterPublicKey.size(), '\0');
  std::size_t len = 0;
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(text.data()), text.size(), kUpdaterPublicKey.data(),
                              kUpdaterPublicKey.size(), nullptr, &len, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  text.resize(len);
  const std::size_t lf = text.find('\n');
  ASSERT_NE(lf, std::string::npos);
  const std::string comment = text.substr(0, lf);
  const std::string key_line = text.substr(lf + 1);
  EXPECT_EQ(comment.rfind("untrusted comment: ", 0), 0u);
  ASSERT_FALSE(key_line.empty());
  EXPECT_EQ(key_line.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  // The buffer is larger than the 42 bytes expected, so a somewhat longer key still decodes and is
  // then caught by the length check.
  std::vector<unsigned char> key(64);
  std::size_t key_len = 0;
  // The last character is the line feed checked above. It is left out because no characters to
  // ignore are given, and the decoder would reject it.
  ASSERT_EQ(sodium_base642bin(key.data(), key.size(), key_line.data(), key_line.size() - 1, nullptr, &key_len, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            0);
  // "Ed", the 8-byte key id, the 32-byte Ed25519 public key.
  ASSERT_EQ(key_len, 42u);
  EXPECT_EQ(key[0], 'E');
  EXPECT_EQ(key[1], 'd');
  // The comment names the key by its id, written in hex, most significant byte first.
  char id[17];
  // The id is stored least significant byte first, so i = 0 prints key[9] and i = 7 prints key[2].
  // Each step overwrites the NUL of the one before; the last NUL lands in id[16].
  for (int i = 0; i < 8; ++i) std::snprintf(id + 2 * i, 3, "%02X", key[2 + 7 - i]);
  EXPECT_NE(comment.find(id), std::string::npos) << comment;
}

}  // namespace
}  // namespace zelvo::assets
