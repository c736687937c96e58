/*
 * Turns the manifest's JSON text into a Manifest, checking the type of each member before reading
 * it. parse_manifest handles the version and notes, where a fault rejects the whole manifest, then
 * lets package_of look up one platform; a fault there is kept inside the result instead.
 */
#include "manifest.hpp"

#include <nlohmann/json.hpp>

#include "../export/base64.hpp"

namespace zelvo::updater {

namespace {

// The package of the platform's entry, or why there is none.
Result<Package> package_of(const nlohmann::json& doc, std::string_view platform) {
  const std::string name(platform);
  const auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) return fail("the update manifest lists no platforms");
  const auto entry = platforms->find(name);
  if (entry == platforms->end()) return fail("the update manifest has no package for the platform " + name);
  if (!entry->is_object()) return fail("the update manifest's entry for " + name + " is not an object");
  const auto url = entry->find("url");
  const auto signature = entry->find("signature");
  if (url == entry->end() || !url->is_string() || url->get<std::string>().empty())
    return fail("the update manifest gives no package URL for " + name);
  if (signature == entry->end() || !signature->is_string())
    return fail("the update manifest gives no signature for " + name);
  // Only the Base64 layer is removed here; whether the text inside is a well-formed signature is
  // not checked.
  auto sig = commands::decode_base64(signature->get<std::string>());
  if (!sig) return fail("the update manifest's signature for " + name + " is not Base64");
  Package package{url->get<std::string>(), std::move(*sig), std::nullopt};
  if (const auto size = entry->find("size"); size != entry->end()) {
    // A size that is present must be a positive whole number: 0, -5, 1.5, "100" and null all fail,
    // while a missing member leaves the size empty.
    if (!size->is_number_unsigned() || size->get<std::uint64_t>() == 0)
      return fail("the update manifest's package size for " + name + " is not a number of bytes");
    package.size = size->get<std::uint64_t>();
  }
  return package;
}

}  // namespace

// Chosen at compile time from the target processor, so a 32-bit build reports linux-i686 even on a
// 64-bit system.
std::string_view running_platform() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#else
  return "linux-unknown";
#endif
}

Result<Manifest> parse_manifest(std::string_view text, std::string_view platform) {
  // The last argument turns exceptions off; broken JSON comes back as a discarded value, which the
  // next line tests.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the update manifest is not a JSON object");

  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_string()) return fail("the update manifest names no version");
  Manifest m;
  m.version_text = version->get<std::string>();
  auto parsed = parse_semver(m.version_text);
  if (!parsed) return fail("the update manifest's version `" + m.version_text + "` is no semantic version");
  m.version = *parsed;

  // A null counts as no notes, whereas an empty string is kept as notes that are present.
  if (const auto notes = doc.find("notes"); notes != doc.end() && !notes->is_null()) {
    if (!notes->is_string()) return fail("the update manifest's notes are not a text");
    m.notes = notes->get<std::string>();
  }

  // An error is stored here, not returned, so callers must test package before using it.
  m.package = package_of(doc, platform);
  return m;
}

}  // namespace zelvo::updater
