/*
 * Makes the key that marks a message as coming from a page with the bridge, and takes it off again
 * on arrival.
 */
#include "bridge_key.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace zelvo::shell {

Result<std::string> new_bridge_key() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // A call may give fewer bytes than asked, so `got` moves on until 16 are there.
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    // Without randomness the key could be guessed: no bridge rather than a weak one.
    if (n <= 0) return fail("no random bytes for the host bridge's key");
    got += static_cast<std::size_t>(n);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string key;
  for (const std::uint8_t b : bytes) {
    // High half first: byte 0x3f becomes "3f".
    key += digits[b >> 4];
    key += digits[b & 0xf];
  }
  return key;
}

std::optional<std::string_view> behind_bridge_key(std::string_view message, std::string_view key) {
  // Every text starts with an empty key, so that one matches nothing.
  if (key.empty() || !message.starts_with(key)) return std::nullopt;
  return message.substr(key.size());
}

}  // namespace zelvo::shell
