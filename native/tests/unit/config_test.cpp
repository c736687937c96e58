/*
 * Pins what build_config returns: identity, version, window, content policy, updater settings and
 * icon. Each test builds its own Config and looks at one part of it. The updater's public key is
 * decoded with the small Base64 reader below, and the final test passes in bad version texts to
 * see the error.
 */
#include "main/config.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelvo {
namespace {

// Gathers 6 bits per character and emits a byte once 8 are there. "RW" gives 17 and 22, together
// 12 bits: the first 8 make 0x45, "E", and 4 wait for the next character. Reading stops at the
// first "="; other characters outside the alphabet, a line feed included, give "<invalid>".
std::string base64_decode(std::string_view in) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : in) {
    if (c == '=') break;
    const auto pos = alphabet.find(c);
    if (pos == std::string::npos) return "<invalid>";
    bits = (bits << 6) | static_cast<unsigned>(pos);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // count is now the number of bits left over, so the shift drops them and the mask cuts off
      // bytes already emitted. That is why bits never needs clearing.
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

TEST(Config, IdentityAndVersion) {
  const Config c = build_config().value();
  EXPECT_EQ(c.product_name, "Zelvo Builder");
  EXPECT_EQ(c.short_name, "zelvo-builder");
  EXPECT_EQ(c.version_text, "1.0.14");
  EXPECT_EQ(c.version.major, 1u);
  EXPECT_EQ(c.version.minor, 0u);
  EXPECT_EQ(c.version.patch, 14u);
  EXPECT_TRUE(c.version.pre_release.empty());
  EXPECT_TRUE(c.version.build.empty());
  EXPECT_EQ(c.app_identifier, "de.zelvo.vertriebskarten.builder");
}

TEST(Config, TheOneWindow) {
  const auto w = build_config().value().window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.start_page, "index.html");
  EXPECT_EQ(w.title, "Zelvo Builder");
  // Comparing pairs reports width and height together when one of them is wrong.
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(1440, 920));
  EXPECT_EQ(std::pair(w.min_width, w.min_height), std::pair(1100, 700));
  EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable && w.decorations);
  EXPECT_TRUE(w.visible && w.focus);
  EXPECT_FALSE(w.maximized || w.fullscreen || w.always_on_top || w.skip_taskbar);
  EXPECT_TRUE(w.shell_takes_file_drops);
  EXPECT_FALSE(w.page_zoom);
  EXPECT_FALSE(w.private_browsing);
}

TEST(Config, PolicyNeverAmendsStyleSrc) {
  const Config c = build_config().value();
  ASSERT_NE(c.policy, nullptr);
  const auto& unamended = c.policy->unamended;
  EXPECT_EQ(std::vector<std::string_view>(unamended.begin(), unamended.end()),
            std::vector<std::string_view>{"style-src"});
  const std::string_view digest = "'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='";
  const std::string amended = assets::amended_policy(*c.policy, std::span(&digest, 1));
  // The digest has to be appended to the sources script-src already has.
  EXPECT_NE(amended.find("script-src 'self' 'unsafe-inline' " + std::string(digest)), std::string::npos);
  // The semicolon right after 'unsafe-inline' proves that nothing was appended here. Browsers
  // ignore 'unsafe-inline' in a directive that also lists a hash, so a digest in style-src would
  // block inline styles.
  EXPECT_NE(amended.find("style-src 'self' 'unsafe-inline';"), std::string::npos);
  EXPECT_TRUE(c.inject_bridge);
}

TEST(Config, UpdaterSettings) {
  const auto u = build_config().value().updater;
  ASSERT_EQ(u.endpoints.size(), 1u);
  EXPECT_TRUE(u.endpoints[0].starts_with("https://"));
  EXPECT_TRUE(u.endpoints[0].ends_with("/updates/latest.json"));
  // 152 Base64 characters decode to at most 114 bytes, which hold both lines.
  ASSERT_EQ(u.pubkey.size(), 152u);
  // Two lines, each ended by a line feed: a comment, then the key.
  const std::string text = base64_decode(u.pubkey);
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_TRUE(text.starts_with("untrusted comment: "));
  EXPECT_EQ(text.back(), '\n');
  const auto key_line = text.substr(text.find('\n') + 1);
  EXPECT_EQ(key_line.size(), 57u);  // 42 key bytes in Base64, then LF
  // The key bytes start with "Ed", and Base64 of those two letters always begins with "RW".
  EXPECT_TRUE(key_line.starts_with("RW"));
}

TEST(Config, DefaultWindowIcon) {
  const auto icon = build_config().value().icon;
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // 32 × 32 pixels with 4 bytes each.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // An icon, not an empty square: some pixels are opaque, some see-through.
  int opaque = 0, clear = 0;
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4) {
    opaque += icon.rgba[i] == 255;
    clear += icon.rgba[i] == 0;
  }
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear, 0);
}

TEST(Config, AVersionThatIsNoSemanticVersionEndsTheStart) {
  // "1.0" lacks the patch number. "1.0.14 " shows that a trailing blank is not trimmed away, and
  // the quotes in the message make it visible.
  for (const std::string text : {"1.0", "1.0.14 "}) {
    const auto built = build_config(text);
    ASSERT_FALSE(built.ok()) << text;
    EXPECT_EQ(built.error(), "invalid version text \"" + text + "\"");
  }
}

}  // namespace
}  // namespace zelvo
