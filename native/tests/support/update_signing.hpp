// Throwaway minisign keys and signatures for the update tests, made with
// libsodium in the test itself.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo::updater::testing {

inline std::string b64(std::string_view bytes) {
  // The length macro counts the closing NUL: 3 bytes need 4 characters plus 1, so the buffer
  // starts at 5 and is cut to 4 below.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Holds one key pair with its key id and writes both sides of a check: setting() gives the public
// half, signature_file() a matching signature. Keys are random, so their output differs from run
// to run.
struct TestKey {
  std::array<unsigned char, 8> id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};

  // The id is one byte repeated eight times, while the key pair is new on each call. Two keys made
  // with the same id_byte therefore share an id but do not verify each other's signatures.
  static TestKey make(unsigned char id_byte) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure and repeated calls are fine.
    if (sodium_init() < 0) std::abort();
    TestKey k;
    k.id.fill(id_byte);
    crypto_sign_keypair(k.pk.data(), k.sk.data());
    return k;
  }

  // The updater setting: Base64 of the public key file's two lines.
  std::string setting() const {
    // The key line holds 2 + 8 + 32 = 42 bytes, which Base64 turns into 56 characters without
    // padding.
    std::string raw = "Ed";
    raw.append(reinterpret_cast<const char*>(id.data()), id.size());
    raw.append(reinterpret_cast<const char*>(pk.data()), pk.size());
    return b64("untrusted comment: minisign public key test\n" + b64(raw) + "\n");
  }

  // Returns the bare 64 signature bytes; signature_file adds the algorithm mark and the key id.
  std::string sign_raw(std::string_view msg) const {
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), sk.data());
    return sig;
  }

  // The .minisig text; `prehashed` signs the BLAKE2b-512 hash ("ED").
  std::string signature_file(std::string_view data, bool prehashed = true,
                             std::string trusted = "timestamp:1766000000\tfile:package") const {
    std::string signed_data(data);
    if (prehashed) {
      unsigned char hash[crypto_generichash_BYTES_MAX];
      crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                         0);
      // From here on the 64 hash bytes are the signed message in place of the data itself, and the
      // mark below must say so.
      signed_data.assign(reinterpret_cast<const char*>(hash), sizeof hash);
    }
    const std::string sig = sign_raw(signed_data);
    std::string line = prehashed ? "ED" : "Ed";
    line.append(reinterpret_cast<const char*>(id.data()), id.size());
    line += sig;
    // The second signature covers the first one's 64 bytes followed directly by the trusted text,
    // without the "trusted comment: " label. Changing either part makes it invalid.
    const std::string global = sign_raw(sig + trusted);
    return "untrusted comment: signature from minisign secret key\n" + b64(line) + "\ntrusted comment: " + trusted +
           "\n" + b64(global) + "\n";
  }
};

}  // namespace zelvo::updater::testing
