/*
 * Joins the policy's directives into one header value, adding script digests on the way; the
 * configured text is the same join with no digests.
 */
#include "assets/policy.hpp"

#include <algorithm>

namespace zelvo::assets {
namespace {

// A directive without a blank is its own name, as substr then takes the whole text.
std::string_view directive_name(std::string_view directive) { return directive.substr(0, directive.find(' ')); }

bool is_unamended(const Policy& policy, std::string_view name) {
  return std::find(policy.unamended.begin(), policy.unamended.end(), name) != policy.unamended.end();
}

}  // namespace

std::string policy_text(const Policy& policy) { return amended_policy(policy, {}); }

std::string amended_policy(const Policy& policy, std::span<const std::string_view> digests) {
  std::string out;
  for (std::string_view d : policy.directives) {
    if (!out.empty()) out += "; ";
    out += d;
    std::string_view name = directive_name(d);
    if (name == "script-src" && !is_unamended(policy, name)) {
      for (std::string_view digest : digests) {
        out += ' ';
        out += digest;
      }
    }
  }
  return out;
}

}  // namespace zelvo::assets
