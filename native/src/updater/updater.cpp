/*
 * Builds an Updater from the settings and takes an update through three steps: reading the
 * manifest, fetching the package, and starting the installer from a private copy. The steps are
 * const, so what one learns reaches the next only through the Update and the PackageFile. Because
 * a caller hands these back in, the install step repeats the signature, version and
 * trusted-comment checks rather than rely on earlier ones. Each step returns at its first failure
 * with the reason in its Result, and both network steps give fetch() a byte limit and a time
 * limit.
 */
#include "updater.hpp"

#include <algorithm>
#include <chrono>

#include "../main/config.hpp"
#include "../shell/program_file.hpp"
#include "../text/utf8.hpp"
#include "http.hpp"
#include "installer.hpp"
#include "manifest.hpp"
#include "url.hpp"

namespace zelvo::updater {

namespace {

constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr std::size_t kMaxPackageBytes = std::size_t{1} << 30;
// A package download may take this long plus its stated size at the rate of
// a slow line; without a stated size, the fixed bound.
constexpr std::chrono::seconds kPackageTimeBase{30};
constexpr std::uint64_t kSlowLineBytesPerSecond = 32 * 1024;
constexpr std::chrono::hours kUnsizedPackageTimeLimit{2};
// The manifest is a few hundred bytes: a server that takes longer than this
// for it, connecting included, is not answering, however slowly it drips.
constexpr std::chrono::seconds kManifestTimeLimit{20};

// The length of the White_Space character at the start of `s`, or 0.
std::size_t space_at_front(std::string_view s) {
  // Reads s[0] unchecked, so `s` must hold at least one byte; both callers see to that.
  const auto c = static_cast<unsigned char>(s[0]);
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
  auto is = [&](std::string_view seq) { return s.starts_with(seq) ? seq.size() : 0; };
  for (std::string_view seq : {"\u0085", "\u00A0", "\u1680", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"})
    if (auto n = is(seq)) return n;
  // U+2000 to U+200A: E2 80 80 to E2 80 8A.
  if (s.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(s[1]) == 0x80 &&
      static_cast<unsigned char>(s[2]) >= 0x80 && static_cast<unsigned char>(s[2]) <= 0x8A)
    return 3;
  return 0;
}

// The length of the White_Space character at the end of `s`, or 0. Tails of one to three bytes are
// tried, and one counts only if the character at its front fills it. A no-break space, C2 A0,
// fails at length 1 and matches at 2; in "x a" the tail " a" starts with a space of length 1, not
// 2, so nothing is cut.
std::size_t space_at_back(std::string_view s) {
  for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len) {
    std::string_view tail = s.substr(s.size() - len);
    if (space_at_front(tail) == len) return len;
  }
  return 0;
}

// The exact comparison relies on parse_absolute_url having lower-cased the scheme.
bool scheme_allowed(const ParsedUrl& url, bool allow_loopback_http) {
  if (url.scheme == "https") return true;
  return allow_loopback_http && url.scheme == "http" && is_loopback_host(url.host);
}

}  // namespace

std::string package_comment(std::string_view version, std::string_view platform) {
  return std::string(kShortName) + " " + std::string(version) + " " + std::string(platform);
}

Result<void> refuse_other_package(const Signature& sig, const PublicKey& key, std::string_view version) {
  // The comment's own signature comes first: until it holds, the text proves nothing. The match
  // below is then byte for byte, so an offer of 1.0.15 refuses a comment that names 1.0.14.
  if (auto comment = verify_trusted_comment(sig, key); !comment.ok()) return comment;
  const std::string offered = package_comment(version, running_platform());
  if (sig.trusted_comment == offered) return {};
  return fail("the signed update package is \"" + text::to_valid_utf8(sig.trusted_comment) + "\", not the offered \"" +
              offered + "\"");
}

std::chrono::milliseconds package_time_limit(std::optional<std::uint64_t> size) {
  if (!size) return kUnsizedPackageTimeLimit;
  // The cap keeps a huge stated size from overflowing the product or stretching the limit. 64 MiB
  // gives 67108864 * 1000 / 32768 = 2048000 ms, so 2078 seconds with the base; the cap itself
  // gives 32798 seconds.
  const std::uint64_t bytes = std::min<std::uint64_t>(*size, kMaxPackageBytes);
  return kPackageTimeBase + std::chrono::milliseconds(bytes * 1000 / kSlowLineBytesPerSecond);
}

// Returns a view into the caller's buffer, valid only as long as that is. Text of white space
// alone is used up by the first loop.
std::string_view trim_unicode_space(std::string_view text) {
  while (!text.empty()) {
    auto n = space_at_front(text);
    if (!n) break;
    text.remove_prefix(n);
  }
  while (!text.empty()) {
    auto n = space_at_back(text);
    if (!n) break;
    text.remove_suffix(n);
  }
  return text;
}

Result<Updater> build_updater(const BuildInput& input) {
  Updater u;
  u.allow_loopback_http_ = input.allow_loopback_http;
  std::vector<std::string> endpoints = input.endpoints;

  // A value that is not valid Unicode, or only white space, leaves the
  // built-in endpoint in place without a word.
  const bool usable = input.env_url && text::to_valid_utf8(*input.env_url) == *input.env_url &&
                      !trim_unicode_space(*input.env_url).empty();
  if (usable) {
    // The value as read, not the trimmed copy: the parser drops only what a
    // browser drops (so a leading no-break space makes it relative).
    const auto url = parse_absolute_url(*input.env_url);
    if (!url.ok()) return fail("ZELVO_UPDATE_URL: " + url.error());
    if (!scheme_allowed(url.value(), input.allow_loopback_http)) return fail(std::string(kHttpsRequired));
    // The override replaces the whole list, so the single-endpoint rule below holds however many
    // were built in.
    endpoints = {url.value().href};
  } else {
    for (const auto& e : endpoints) {
      const auto url = parse_absolute_url(e);
      // Built-in endpoints get no loopback exception: even with the flag set, only the override
      // may use plain HTTP.
      if (!url.ok() || !scheme_allowed(url.value(), false)) return fail(std::string(kHttpsRequired));
    }
  }
  if (endpoints.size() != 1) return fail("the updater needs exactly one endpoint");
  u.endpoint_ = endpoints.front();

  auto key = parse_public_key_setting(input.pubkey);
  if (!key) return fail("the configured public key is not a minisign public key");
  u.key_ = *key;
  auto running = parse_semver(input.running_version);
  if (!running) return fail("the running version `" + input.running_version + "` is no semantic version");
  u.running_ = *running;
  // Not knowing the program's file is no failure here: the path stays empty and goes to
  // start_installer like that.
  u.program_ = shell::running_program_file().value_or(std::filesystem::path());
  return u;
}

Result<std::optional<Update>> Updater::check() const {
  using Offer = std::optional<Update>;
  std::string body;
  FetchOptions options{allow_loopback_http_, kMaxManifestBytes, "update manifest", kManifestTimeLimit, {}};
  auto fetched = fetch(endpoint_, options, [&](const char* d, std::size_t n) {
    body.append(d, n);
    return true;
  });
  if (!fetched.ok()) return fail(std::move(fetched).error());

  auto parsed = parse_manifest(body, running_platform());
  if (!parsed.ok()) return fail(std::move(parsed).error());
  const Manifest& m = parsed.value();
  // Decided before the package is looked at: with 1.0.15 both running and in the manifest, the
  // answer is "no update" even if the manifest's package entry is unusable.
  if (compare(m.version, running_) != std::strong_ordering::greater) return Offer();
  if (!m.package.ok()) return fail(m.package.error());

  const Package& package = m.package.value();
  const auto url = parse_absolute_url(package.url);
  if (!url.ok()) return fail("the update manifest's package URL is not valid: " + url.error());
  if (!scheme_allowed(url.value(), allow_loopback_http_)) return fail("the update package must be served over `https`");
  auto sig = parse_signature(package.signature);
  if (!sig.ok()) return fail(std::move(sig).error());
  // Checked here already, so a mismatched offer fails before any of the package is requested.
  if (auto offered = refuse_other_package(sig.value(), key_, m.version_text); !offered.ok())
    return fail(std::move(offered).error());
  return Offer(Update{m.version_text, m.notes, url.value().href, std::move(sig).value(), package.size});
}

Result<PackageFile> Updater::download(const Update& update, const ChunkCallback& on_chunk, const DoneCallback& on_done,
                                      const CancelPoint& cancel) const {
  auto package = PackageFile::create();
  if (!package.ok()) return fail(std::move(package).error());
  // Refuses an oversized package before any request, and keeps the cast to size_t below from
  // losing bits.
  if (update.size && *update.size > kMaxPackageBytes)
    return fail("the update package is larger than " + std::to_string(kMaxPackageBytes) + " bytes");

  // fetch() learns only that the callback returned false, so the reason for a failed write is kept
  // here and reported ahead of fetch's own error.
  std::string store_failure;
  FetchOptions options{allow_loopback_http_, update.size ? static_cast<std::size_t>(*update.size) : kMaxPackageBytes,
                       "update package", package_time_limit(update.size), [&cancel] { return cancel.reached(); }};
  auto fetched = fetch(update.url, options, [&](const char* d, std::size_t n) {
    if (auto stored = package.value().append(d, n); !stored.ok()) {
      store_failure = std::move(stored).error();
      return false;
    }
    if (on_chunk) on_chunk(n);
    return true;
  });
  if (!store_failure.empty()) return fail(std::move(store_failure));
  if (!fetched.ok()) return fail(std::move(fetched).error());
  // Signals that the bytes have arrived, not that they are good: the signature is checked after
  // this and can still fail the download.
  if (on_done) on_done();
  if (auto verified = verify_file(package.value().path(), update.signature, key_); !verified.ok())
    return fail(std::move(verified).error());
  return package;
}

Result<void> Updater::install(const Update& update, const PackageFile& package, const CancelPoint& cancel,
                              const Handoff& handoff) const {
  auto folder = PrivateFolder::create();
  if (!folder.ok()) return fail(std::move(folder).error());
  const auto installer = folder.value().path() / ("zelvo-builder-" + update.version + "-installer");
  if (auto copied = package.copy_to(installer); !copied.ok()) return copied;

  // Nothing runs before the signature of the very file that runs holds.
  if (auto verified = verify_file(installer, update.signature, key_); !verified.ok()) return verified;
  // Only something newer than what runs, and only what was offered, runs.
  if (const auto offered = parse_semver(update.version);
      !offered || compare(*offered, running_) != std::strong_ordering::greater)
    return fail("the update " + update.version + " is not newer than the running version");
  if (auto offered = refuse_other_package(update.signature, key_, update.version); !offered.ok()) return offered;
  // The last look at `cancel`; from here on the installer is started regardless.
  if (cancel.reached()) return fail("the installation of the update was cancelled");
  if (auto started = start_installer(installer, program_); !started.ok()) return started;
  // Reached only once the installer has started, since it runs from this folder; on every earlier
  // return `folder` still owns it.
  folder.value().release();
  if (handoff) handoff();
  return {};
}

Result<void> Updater::download_and_install(const Update& update, const ChunkCallback& on_chunk,
                                           const DoneCallback& on_done, const CancelPoint& cancel,
                                           const Handoff& handoff) const {
  auto package = download(update, on_chunk, on_done, cancel);
  if (!package.ok()) return fail(std::move(package).error());
  return install(update, package.value(), cancel, handoff);
}

}  // namespace zelvo::updater
