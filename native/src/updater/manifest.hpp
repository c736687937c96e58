// The update manifest (latest.json) that the endpoint serves:
//
//   { "version": "1.0.15", "notes": "…", "pub_date": "…",
//     "platforms": { "linux-x86_64": { "url": "https://…/zelvo-builder-1.0.15.run",
//                                      "signature": "<Base64 of the .minisig text>",
//                                      "size": 48211977 } } }
//
// `notes`, `pub_date` and `size` (the package's bytes) are optional; other
// members are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "../main/result.hpp"
#include "../main/semver.hpp"

namespace zelvo::updater {

struct Package {
  std::string url;        // the package of the running platform
  std::string signature;  // the minisign signature text (decoded)
  std::optional<std::uint64_t> size;
};

struct Manifest {
  std::string version_text;  // as the manifest writes it
  SemVer version;
  std::optional<std::string> notes;
  // The running platform's package, or why the manifest has none; a
  // manifest that offers nothing newer needs none, so its absence is only an
  // error once it is wanted.
  Result<Package> package = fail(std::string());
};

// The manifest with the package for `platform`; an English error text when
// the manifest itself is unusable.
Result<Manifest> parse_manifest(std::string_view text, std::string_view platform);

// The manifest's platform key for this build ("linux-x86_64").
std::string_view running_platform();

}  // namespace zelvo::updater
