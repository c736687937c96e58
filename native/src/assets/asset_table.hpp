// The page's files as built into the program: one Brotli-compressed entry per
// file of the page folder, with the script digests that unlock the page's
// scripts under the content-security policy. Fixed at build time, read-only
// for the life of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zelvo::assets {

struct AssetEntry {
  // Path below the page folder with a leading "/", e.g. "/index.html";
  // compared exactly and case-sensitively.
  std::string_view key;
  // The file's bytes, Brotli-compressed (RFC 7932).
  std::span<const std::uint8_t> brotli;
  // For HTML files: one "'sha256-…'" source per inline script element, in
  // document order. Empty for every other file.
  std::span<const std::string_view> inline_digests;
};

struct AssetTable {
  // In key order (bytewise); a handful of files, so lookups just scan.
  std::span<const AssetEntry> entries;
  // "'sha256-…'" sources of the page's script files, in the order they are
  // served (studio.js, studio-history.js, native-export.js, update-status.js;
  // files missing from the page folder are left out).
  std::span<const std::string_view> file_digests;

  // The entry whose key equals `key` exactly, or nullptr.
  const AssetEntry* find(std::string_view key) const;
};

// The table generated from the page folder when the program was built.
const AssetTable& embedded_assets();

}  // namespace zelvo::assets
