// The key that only the documents given the host bridge know. The script
// message handler exists in every document of the web view, a same-origin
// blob: document the page opens included, but the bridge is injected only
// into the program's own pages; a message without the key comes from a
// document that never got the bridge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../main/result.hpp"

namespace zelvo::shell {

// 32 random hexadecimal digits from the system's random source; new for
// every run of the program.
Result<std::string> new_bridge_key();

// The message behind the key; nothing when `message` does not start with it.
std::optional<std::string_view> behind_bridge_key(std::string_view message, std::string_view key);

}  // namespace zelvo::shell
