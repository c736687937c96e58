// minisign signatures of update packages, checked with libsodium (Ed25519).
// A signature file has four lines: an untrusted comment, the signature
// ("Ed" over the file itself, or "ED" over its BLAKE2b-512 hash, then the
// key id and 64 signature bytes, Base64), the trusted comment, and the
// global signature over the signature bytes followed by the trusted comment.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "../main/result.hpp"

namespace zelvo::updater {

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;  // "ED": the file's BLAKE2b-512 hash was signed
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// The updater setting: standard Base64 of the public key file's text
// (comment line, key line). Nothing when it does not hold an Ed25519 key.
std::optional<PublicKey> parse_public_key_setting(std::string_view base64_text);

// The signature file's text; an English error text when it is malformed.
Result<Signature> parse_signature(std::string_view text);

// Passes when the trusted comment of `sig` was signed by `key` (it can be
// checked before the package is there); else fails with the reason, in
// English.
Result<void> verify_trusted_comment(const Signature& sig, const PublicKey& key);

// Passes when `data` carries a valid signature by `key`, trusted comment
// included; else fails with the reason, in English.
Result<void> verify(std::string_view data, const Signature& sig, const PublicKey& key);

// The same for a file, read from disk (prehashed signatures stream it).
Result<void> verify_file(const std::filesystem::path& file, const Signature& sig, const PublicKey& key);

}  // namespace zelvo::updater
