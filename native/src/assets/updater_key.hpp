// The public half of the key that signs the program's update packages. The
// updater checks every downloaded package against it. The secret half is
// kept by whoever builds releases and is never part of the program.
#pragma once

#include <string_view>

namespace zelvo {

// Standard Base64 of the two-line minisign public key text (comment line and
// key line, each ended by a line feed), as the updater settings hold it.
inline constexpr std::string_view kUpdaterPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQkZFRDFENjgxMEMyN0JCMgpSV1N5ZThJUWFCM3R2NktYVlZuckpDeHdJYUVxeFh6cjN5NDRUYjhyYmNBK01laXVhMkdpaUJ4awo=";

static_assert(kUpdaterPublicKey.size() == 152);

}  // namespace zelvo
