// The application updater: built afresh for every update command from the
// built-in settings, it reads the manifest, compares versions, downloads
// the package, verifies its minisign signature and hands it to the
// installer. Nothing survives between commands.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../main/result.hpp"
#include "../main/semver.hpp"
#include "cancel.hpp"
#include "minisign.hpp"
#include "package_file.hpp"

namespace zelvo::updater {

inline constexpr std::string_view kHttpsRequired =
    "The configured updater endpoint must use a secure protocol like `https`.";

struct BuildInput {
  std::vector<std::string> endpoints;  // the built-in endpoint list
  std::string pubkey;                  // Base64 of the minisign public key text
  std::string running_version;
  // The raw value of ZELVO_UPDATE_URL; nothing when it is not set.
  std::optional<std::string> env_url;
  // Test builds only: plain HTTP to a loopback host, for a local test server.
  bool allow_loopback_http = false;
};

struct Update {
  std::string version;
  std::optional<std::string> notes;
  std::string url;
  Signature signature;
  std::optional<std::uint64_t> size;  // the package's bytes, when the manifest states them
};

// One download's progress: bytes of this chunk; the end of the download.
using ChunkCallback = std::function<void(std::size_t)>;
using DoneCallback = std::function<void()>;

class Updater {
 public:
  // What the updater does once the installer runs; the process ends there.
  using Handoff = std::function<void()>;

  // The update on offer, nothing when none is newer, or the failure text.
  Result<std::optional<Update>> check() const;

  // Downloads the package of `update` and verifies its signature. The
  // download has an end: it may take as long as its stated size needs at a
  // slow line's rate, or a fixed bound without one, and it stops once
  // `cancel` is reached.
  Result<PackageFile> download(const Update& update, const ChunkCallback& on_chunk, const DoneCallback& on_done,
                               const CancelPoint& cancel) const;

  // Puts the downloaded `package` of `update` in a folder of its own,
  // verifies it there once more (signature, the signed comment naming the
  // offer, newer than what runs) and starts its installer, then calls the
  // handoff, which ends the process in the program. Returns only when the
  // handoff returns (tests) or on failure, with the failure's text.
  Result<void> install(const Update& update, const PackageFile& package, const CancelPoint& cancel,
                       const Handoff& handoff) const;

  // Both, one after the other.
  Result<void> download_and_install(const Update& update, const ChunkCallback& on_chunk, const DoneCallback& on_done,
                                    const CancelPoint& cancel, const Handoff& handoff) const;

  const std::string& endpoint() const { return endpoint_; }

 private:
  friend Result<Updater> build_updater(const BuildInput& input);
  std::string endpoint_;
  PublicKey key_;
  SemVer running_;
  bool allow_loopback_http_ = false;
  std::filesystem::path program_;
};

// The updater, or the failure text as the page receives it.
Result<Updater> build_updater(const BuildInput& input);

// What the signed package says it is, in its trusted comment: product,
// version and platform ("zelvo-builder 1.0.15 linux-x86_64"). The comment
// is signed with the package, so a manifest cannot pass an older or
// another platform's validly signed package off as the offered one.
std::string package_comment(std::string_view version, std::string_view platform);

// Passes when the trusted comment of `sig` is signed by `key` and names the
// offered `version` for the running platform; else fails with the reason.
Result<void> refuse_other_package(const Signature& sig, const PublicKey& key, std::string_view version);

// How long the download of a package of `size` bytes may take, all told.
std::chrono::milliseconds package_time_limit(std::optional<std::uint64_t> size);

// The Unicode White_Space characters at both ends of `text` removed.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace zelvo::updater
