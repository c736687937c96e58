// The page's content-security policy. Generated from tools/assets/policy.js,
// the one place the policy is written down, so the host and the browser-test
// server send the same text.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelvo::assets {

struct Policy {
  // The directives in their configured order, e.g. "default-src 'self'".
  std::span<const std::string_view> directives;
  // Names of directives that digests are never appended to ("style-src").
  std::span<const std::string_view> unamended;
};

// The built-in policy.
const Policy& builtin_policy();

// The configured text: the directives joined by "; ".
std::string policy_text(const Policy& policy);

// The policy with `script-src` extended by `digests`, one source each, in the
// given order; every other directive as configured, the unamended ones
// always as configured.
std::string amended_policy(const Policy& policy, std::span<const std::string_view> digests);

}  // namespace zelvo::assets
