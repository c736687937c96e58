// The start page as the window receives it: handed to the web view whole,
// with the policy that its response header carries as the first element of
// its head, since a document handed over whole carries no headers.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::assets {

// `html` with `<meta http-equiv="Content-Security-Policy" content="...">`
// right after its `<head>` tag (ASCII case-insensitive, attributes allowed),
// or in front of everything when there is none. The policy text is written
// as an attribute value: `&`, `"`, `<` and `>` become character references.
std::string with_policy_element(std::string_view html, std::string_view policy);

}  // namespace zelvo::assets
