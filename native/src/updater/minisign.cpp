/*
 * Parses minisign keys and signatures and checks packages against them. Both verify functions
 * first make sure libsodium is ready and the key ids match, then bring the data into the form that
 * was signed, raw or hashed, and end in verify_message. That checks the package signature and
 * then, through verify_global, the trusted comment, so success means both hold.
 * verify_trusted_comment takes only the second step and needs no package.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "../export/base64.hpp"

namespace zelvo::updater {

namespace {

// The text's lines without their line ends (LF or CRLF).
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into the given text, which must outlive them. A final line end adds no empty
  // line: "a\r\nb\n" gives "a" and "b", but "a\n\n" gives "a" and "".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto nl = text.find('\n');
    auto line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// sodium_init returns 0 the first time and 1 when it has already run, so repeated calls pass; only
// a negative value is a failure.
bool ensure_sodium() { return sodium_init() >= 0; }

constexpr std::string_view kBadSignature = "the signature of the update package is not valid";
constexpr std::string_view kOtherKey = "the update package is signed with another key than the configured public key";
constexpr std::string_view kBadComment = "the trusted comment of the update signature is not valid";

Result<void> verify_global(const Signature& sig, const PublicKey& key) {
  // Rebuilds the signed bytes: the 64 raw signature bytes with the comment directly after them.
  // This ties the comment to this one signature, so it cannot be moved to another.
  std::string signed_part(reinterpret_cast<const char*>(sig.signature.data()), sig.signature.size());
  signed_part += sig.trusted_comment;
  if (crypto_sign_verify_detached(sig.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size(),
                                  key.key.data()) != 0)
    return fail(std::string(kBadComment));
  return {};
}

Result<void> verify_message(const unsigned char* msg, std::size_t len, const Signature& sig, const PublicKey& key) {
  if (crypto_sign_verify_detached(sig.signature.data(), msg, len, key.key.data()) != 0)
    return fail(std::string(kBadSignature));
  return verify_global(sig, key);
}

}  // namespace

std::optional<PublicKey> parse_public_key_setting(std::string_view base64_text) {
  // This string must stay alive while lines is in use, because the lines are views into it.
  auto text = commands::decode_base64(base64_text);
  if (!text) return std::nullopt;
  auto lines = lines_of(*text);
  // The key line follows the comment line.
  if (lines.size() < 2 || !lines[0].starts_with("untrusted comment:")) return std::nullopt;
  auto raw = commands::decode_base64(lines[1]);
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, hence the offsets 2 and
  // 10 below.
  if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0) return std::nullopt;
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Result<Signature> parse_signature(std::string_view text) {
  auto lines = lines_of(text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() != 4 || !lines[0].starts_with("untrusted comment:"))
    return fail("the update signature is malformed");
  auto raw = commands::decode_base64(lines[1]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
  if (!raw || raw->size() != 74) return fail("the update signature is malformed");
  Signature sig;
  // The two marks differ only in the case of the second letter, so the comparison must stay
  // case-sensitive.
  if (raw->compare(0, 2, "ED") == 0)
    sig.prehashed = true;
  else if (raw->compare(0, 2, "Ed") != 0)
    return fail("the update signature uses an unknown algorithm");
  std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
  std::memcpy(sig.signature.data(), raw->data() + 10, 64);
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (!lines[2].starts_with(kTrusted)) return fail("the update signature has no trusted comment");
  // The prefix is cut off because the global signature covers only the text after it.
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  auto global = commands::decode_base64(lines[3]);
  if (!global || global->size() != 64) return fail("the update signature is malformed");
  std::memcpy(sig.global_signature.data(), global->data(), 64);
  return sig;
}

Result<void> verify_trusted_comment(const Signature& sig, const PublicKey& key) {
  if (!ensure_sodium()) return fail("the signature library could not be initialised");
  // The id merely allows a clearer error for a different key; the signature check still decides.
  if (sig.key_id != key.key_id) return fail(std::string(kOtherKey));
  return verify_global(sig, key);
}

Result<void> verify(std::string_view data, const Signature& sig, const PublicKey& key) {
  if (!ensure_sodium()) return fail("the signature library could not be initialised");
  if (sig.key_id != key.key_id) return fail(std::string(kOtherKey));
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (!sig.prehashed) return verify_message(bytes, data.size(), sig, key);
  // BYTES_MAX is 64, the BLAKE2b-512 length that prehashed signatures cover; a shorter hash would
  // never verify.
  unsigned char hash[crypto_generichash_BYTES_MAX];
  crypto_generichash(hash, sizeof hash, bytes, data.size(), nullptr, 0);
  return verify_message(hash, sizeof hash, sig, key);
}

Result<void> verify_file(const std::filesystem::path& file, const Signature& sig, const PublicKey& key) {
  if (!ensure_sodium()) return fail("the signature library could not be initialised");
  if (sig.key_id != key.key_id) return fail(std::string(kOtherKey));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read the downloaded update package " + file.string());
  if (!sig.prehashed) {
    // Without prehashing the signature covers the file itself, and libsodium's detached check
    // wants it in one buffer, so the whole file is held in memory.
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read the downloaded update package " + file.string());
    return verify_message(reinterpret_cast<const unsigned char*>(data.data()), data.size(), sig, key);
  }
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> buf(1 << 16);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // The last read usually falls short and sets the stream's fail state, yet its bytes count: a
    // file of 70000 bytes arrives as 65536 and then 4464.
    if (in.gcount() > 0)
      crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buf.data()),
                                static_cast<unsigned long long>(in.gcount()));
  }
  // Reaching the end also stops the loop; only bad() tells a real read error from that.
  if (in.bad()) return fail("cannot read the downloaded update package " + file.string());
  unsigned char hash[crypto_generichash_BYTES_MAX];
  // The length must equal the one given to crypto_generichash_init, as it is part of the hash's
  // parameters.
  crypto_generichash_final(&state, hash, sizeof hash);
  return verify_message(hash, sizeof hash, sig, key);
}

}  // namespace zelvo::updater
