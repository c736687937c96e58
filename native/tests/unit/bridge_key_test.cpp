/*
 * Checks the key that marks messages to the shell: how a new one looks, and how it is taken off
 * the front of a message to leave the body.
 */
#include "shell/bridge_key.hpp"

#include <gtest/gtest.h>

namespace zelvo::shell {
namespace {

TEST(BridgeKey, IsNewEachTimeAndHexadecimal) {
  const auto a = new_bridge_key();
  const auto b = new_bridge_key();
  ASSERT_TRUE(a.ok() && b.ok());
  // 32 hexadecimal digits stand for 16 bytes.
  EXPECT_EQ(a.value().size(), 32u);
  EXPECT_EQ(a.value().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a.value(), b.value());
}

TEST(BridgeKey, OnlyMessagesThatStartWithTheKeyHaveABody) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(behind_bridge_key(key + R"({"command":"app_version"})", key), R"({"command":"app_version"})");
  // The key alone is accepted with an empty body, which is not the same as the missing result of a
  // refusal.
  EXPECT_EQ(behind_bridge_key(key, key), "");
  EXPECT_FALSE(behind_bridge_key(R"({"command":"app_version"})", key));
  // Longer than the key, yet refused, because the last of the 32 characters differs.
  EXPECT_FALSE(behind_bridge_key(key.substr(0, 31) + "{}", key));
  EXPECT_FALSE(behind_bridge_key("", key));
  // No key, no bridge: nothing passes.
  EXPECT_FALSE(behind_bridge_key("{}", ""));
}

}  // namespace
}  // namespace zelvo::shell
