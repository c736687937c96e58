#include "url.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <locale.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace zelvo::updater {

namespace {

bool is_alpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_hex(unsigned char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The schemes a browser gives a host; of them only file: names nothing to fetch.
bool has_network_host(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp";
}

// What a browser drops before it reads a URL: C0 controls and spaces at
// either end, and every tab and line break within.
std::string browser_trimmed(std::string_view raw) {
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 0x20) raw.remove_prefix(1);
  while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 0x20) raw.remove_suffix(1);
  std::string out;
  for (char c : raw)
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

// The length of the scheme before the first colon, or 0 when the text
// starts with none (so it is relative).
std::size_t scheme_length(std::string_view input) {
  if (input.empty() || !is_alpha(input[0])) return 0;
  for (std::size_t i = 1; i < input.size(); ++i) {
    const char c = input[i];
    if (c == ':') return i;
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

void append_percent_encoded(std::string& out, unsigned char c) {
  static const char* hex = "0123456789ABCDEF";
  out += '%';
  out += hex[c >> 4];
  out += hex[c & 15];
}

// libcurl reads "scheme://authority" only: a browser also takes backslashes
// for slashes before the query, any number of them after the scheme, and
// the last "@" of the authority as the end of the user information.
// Controls left inside go percent-encoded, as a browser sends them.
std::string curl_form(std::string_view scheme, std::string_view rest) {
  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  const std::size_t authority_end = std::min(rest.find_first_of("/\\?#"), rest.size());
  const std::size_t last_at = rest.substr(0, authority_end).rfind('@');
  std::string out = std::string(scheme) + "://";
  bool before_query = true;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    if (c == '?' || c == '#') before_query = false;
    if (c < 0x20 || c == 0x7F || (c == '@' && last_at != std::string_view::npos && i < last_at)) {
      append_percent_encoded(out, c);
    } else {
      out += before_query && c == '\\' ? '/' : static_cast<char>(c);
    }
  }
  return out;
}

// `s` as a browser sends it: spaces, controls and bytes beyond ASCII
// percent-encoded, and the characters in `also`.
void encode_into(std::string& out, std::string_view s, std::string_view also) {
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7F || also.find(static_cast<char>(c)) != std::string_view::npos)
      append_percent_encoded(out, c);
    else
      out += static_cast<char>(c);
  }
}

// The parser's texts for libcurl's refusals.
std::string refusal_text(CURLUcode rc) {
  switch (rc) {
    case CURLUE_NO_HOST: return "empty host";
    case CURLUE_BAD_PORT_NUMBER: return "invalid port number";
    case CURLUE_BAD_IPV6: return "invalid IPv6 address";
    case CURLUE_BAD_HOSTNAME: return "invalid domain character";
    case CURLUE_LACKS_IDN: return "invalid international domain name";
    case CURLUE_BAD_SCHEME:
    case CURLUE_NO_SCHEME:
    case CURLUE_BAD_SLASHES: return "relative URL without a base";
    default: return curl_url_strerror(rc);
  }
}

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// One part of the parsed URL, as libcurl stores it; nothing when absent.
// A failed get may still have handed over a copy (libcurl 7.88 does so
// when the host has no "xn--" form), so the text is freed either way.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  const CURLUcode rc = curl_url_get(url, which, &text, flags);
  std::optional<std::string> out;
  if (rc == CURLUE_OK && text) out = std::string(text);
  curl_free(text);
  return out;
}

// libidn2 reads the host in the thread's character set: UTF-8 for this one
// call, whatever locale the process runs in.
std::optional<std::string> punycode_host(CURLU* url) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t before = utf8 ? uselocale(utf8) : static_cast<locale_t>(0);
  auto host = part(url, CURLUPART_HOST, CURLU_PUNYCODE);
  if (utf8) {
    uselocale(before);
    freelocale(utf8);
  }
  return host;
}

bool forbidden_domain_char(unsigned char c) {
  if (c <= 0x20 || c == 0x7F) return true;
  switch (c) {
    case '#':
    case '%':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|': return true;
    default: return false;
  }
}

// A host whose last label is a number must be an IPv4 address; libcurl
// reads the forms it can as one and leaves the rest (1.2.3.256, 09) as names.
bool ends_in_number(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  const auto dot = host.rfind('.');
  std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
  if (last.empty()) return false;
  bool digits = true;
  for (char c : last) digits = digits && is_digit(c);
  if (digits) return true;
  if (!last.starts_with("0x")) return false;
  for (char c : last.substr(2))
    if (!is_hex(c)) return false;
  return true;
}

bool is_dotted_ipv4(std::string_view host) {
  in_addr addr{};
  if (inet_pton(AF_INET, std::string(host).c_str(), &addr) != 1) return false;
  char buf[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &addr, buf, sizeof buf) && host == buf;
}

}  // namespace

Result<ParsedUrl> parse_absolute_url(std::string_view raw) {
  const std::string input = browser_trimmed(raw);
  const std::size_t colon = scheme_length(input);
  if (colon == 0) return fail("relative URL without a base");

  ParsedUrl url;
  for (std::size_t i = 0; i < colon; ++i) url.scheme += lower(input[i]);
  const std::string_view rest = std::string_view(input).substr(colon + 1);
  if (!has_network_host(url.scheme)) {
    // Nothing below fetches such a URL; only its scheme matters.
    url.href = url.scheme + ":" + std::string(rest);
    return url;
  }

  UrlHandle parsed(curl_url(), curl_url_cleanup);
  if (!parsed) return fail(refusal_text(CURLUE_OUT_OF_MEMORY));
  const std::string form = curl_form(url.scheme, rest);
  if (const auto rc =
          curl_url_set(parsed.get(), CURLUPART_URL, form.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE);
      rc != CURLUE_OK)
    return fail(refusal_text(rc));

  if (part(parsed.get(), CURLUPART_ZONEID)) return fail("invalid IPv6 address");
  auto host = punycode_host(parsed.get());
  if (!host) return fail("invalid international domain name");
  for (char& c : *host) c = lower(c);
  if (host->empty()) return fail("empty host");
  if (host->front() != '[') {
    for (unsigned char c : *host)
      if (forbidden_domain_char(c)) return fail("invalid domain character");
    if (ends_in_number(*host) && !is_dotted_ipv4(*host)) return fail("invalid IPv4 address");
  }
  url.host = *host;

  // Path and query as a request sends them; the fragment never leaves.
  url.href = url.scheme + "://";
  const auto user = part(parsed.get(), CURLUPART_USER).value_or("");
  const auto password = part(parsed.get(), CURLUPART_PASSWORD).value_or("");
  if (!user.empty() || !password.empty()) {
    constexpr std::string_view kUserinfoSet = "\"#<>?`{}/:;=@[\\]^|";
    encode_into(url.href, user, kUserinfoSet);
    if (!password.empty()) {
      url.href += ':';
      encode_into(url.href, password, kUserinfoSet);
    }
    url.href += '@';
  }
  url.href += url.host;
  if (auto port = part(parsed.get(), CURLUPART_PORT, CURLU_NO_DEFAULT_PORT)) url.href += ":" + *port;
  encode_into(url.href, part(parsed.get(), CURLUPART_PATH).value_or("/"), "\"<>`{}");
  if (auto query = part(parsed.get(), CURLUPART_QUERY)) {
    url.href += '?';
    encode_into(url.href, *query, "\"<>'");
  }
  return url;
}

bool is_loopback_host(std::string_view host) {
  return host == "localhost" || host == "[::1]" || (host.starts_with("127.") && is_dotted_ipv4(host));
}

}  // namespace zelvo::updater
