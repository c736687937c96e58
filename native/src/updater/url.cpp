#include "url.hpp"

#include <arpa/inet.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "text/percent.hpp"

namespace zelvo::updater {

namespace {

bool is_alpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return -1;
}

bool is_special(std::string_view scheme) { return scheme == "file" || default_port(scheme) > 0; }

// Decodes UTF-8 into code points; nothing for malformed text.
std::optional<std::vector<std::uint32_t>> decode_utf8(std::string_view s) {
  std::vector<std::uint32_t> cps;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return std::nullopt;
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    cps.push_back(cp);
    i += len;
  }
  return cps;
}

// RFC 3492 Punycode of one label.
std::optional<std::string> punycode(const std::vector<std::uint32_t>& cps) {
  constexpr std::uint32_t base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
  auto digit = [](std::uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + d - 26); };
  auto adapt = [&](std::uint32_t delta, std::uint32_t points, bool first) {
    delta = first ? delta / damp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((base - tmin) * tmax) / 2) {
      delta /= base - tmin;
      k += base;
    }
    return k + (base - tmin + 1) * delta / (delta + skew);
  };
  std::string out;
  for (auto cp : cps)
    if (cp < 0x80) out += static_cast<char>(cp);
  const std::uint32_t basic = static_cast<std::uint32_t>(out.size());
  std::uint32_t handled = basic;
  if (basic > 0) out += '-';
  std::uint32_t n = 0x80, delta = 0, bias = 72;
  while (handled < cps.size()) {
    std::uint32_t m = 0xFFFFFFFF;
    for (auto cp : cps)
      if (cp >= n && cp < m) m = cp;
    if ((m - n) > (0xFFFFFFFF - delta) / (handled + 1)) return std::nullopt;
    delta += (m - n) * (handled + 1);
    n = m;
    for (auto cp : cps) {
      if (cp < n && ++delta == 0) return std::nullopt;
      if (cp == n) {
        std::uint32_t q = delta;
        for (std::uint32_t k = base;; k += base) {
          const std::uint32_t t = k <= bias ? tmin : k >= bias + tmax ? tmax : k - bias;
          if (q < t) break;
          out += digit(t + (q - t) % (base - t));
          q = (q - t) / (base - t);
        }
        out += digit(q);
        bias = adapt(delta, handled + 1, handled == basic);
        delta = 0;
        ++handled;
      }
    }
    ++delta;
    ++n;
  }
  return out;
}

// A host with letters beyond ASCII becomes its "xn--" form. Only ASCII and
// Latin-1 capitals are folded; anything the fold cannot vouch for (controls,
// malformed bytes) is refused.
std::optional<std::string> domain_to_ascii(const std::string& domain) {
  bool ascii = true;
  for (unsigned char c : domain) ascii = ascii && c < 0x80;
  if (ascii) {
    std::string out;
    for (char c : domain) out += lower(c);
    return out;
  }
  auto cps = decode_utf8(domain);
  if (!cps) return std::nullopt;
  std::string out;
  std::vector<std::uint32_t> label;
  auto flush = [&]() -> bool {
    bool plain = true;
    for (auto cp : label) plain = plain && cp < 0x80;
    if (plain) {
      for (auto cp : label) out += lower(static_cast<char>(cp));
    } else {
      auto encoded = punycode(label);
      if (!encoded) return false;
      out += "xn--" + *encoded;
    }
    label.clear();
    return true;
  };
  for (auto cp : *cps) {
    // Ideographic and fullwidth full stops separate labels like the point.
    if (cp == '.' || cp == 0x3002 || cp == 0xFF0E || cp == 0xFF61) {
      if (!flush()) return std::nullopt;
      out += '.';
      continue;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return std::nullopt;
    if (cp >= 'A' && cp <= 'Z') cp += 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 32;
    label.push_back(cp);
  }
  if (!flush()) return std::nullopt;
  return out;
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

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// One IPv4 part: decimal, 0x hexadecimal or 0 octal.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  if (part.empty()) return 0;
  std::uint64_t v = 0;
  for (char c : part) {
    int d = text::hex_digit_value(c);
    if (d < 0 || d >= radix) return std::nullopt;
    v = v * radix + d;
    if (v > 0xFFFFFFFFFULL) v = 0xFFFFFFFFFULL;  // too large either way
  }
  return v;
}

bool ends_in_number(std::string_view host) {
  auto parts = split(host, '.');
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  std::string_view last = parts.back();
  if (last.empty()) return false;
  bool digits = true;
  for (char c : last) digits = digits && is_digit(c);
  if (digits) return true;
  return ipv4_number(last).has_value() && last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X');
}

std::optional<std::string> parse_ipv4(std::string_view host) {
  auto parts = split(host, '.');
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> nums;
  for (auto p : parts) {
    auto n = ipv4_number(p);
    if (!n) return std::nullopt;
    nums.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < nums.size(); ++i)
    if (nums[i] > 255) return std::nullopt;
  const std::uint64_t limit = 1ULL << (8 * (5 - nums.size()));
  if (nums.back() >= limit) return std::nullopt;
  std::uint64_t addr = nums.back();
  for (std::size_t i = 0; i + 1 < nums.size(); ++i) addr += nums[i] << (8 * (3 - i));
  return std::to_string((addr >> 24) & 255) + "." + std::to_string((addr >> 16) & 255) + "." +
         std::to_string((addr >> 8) & 255) + "." + std::to_string(addr & 255);
}

void percent_encode_into(std::string& out, std::string_view s, std::string_view also) {
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7F || also.find(static_cast<char>(c)) != std::string_view::npos) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

Result<ParsedUrl> parse_absolute_url(std::string_view raw) {
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 0x20) raw.remove_prefix(1);
  while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 0x20) raw.remove_suffix(1);
  std::string input;
  for (char c : raw)
    if (c != '\t' && c != '\n' && c != '\r') input += c;

  std::size_t colon = 0;
  if (input.empty() || !is_alpha(input[0])) return fail("relative URL without a base");
  while (colon < input.size() && input[colon] != ':') {
    const char c = input[colon];
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return fail("relative URL without a base");
    ++colon;
  }
  if (colon == input.size()) return fail("relative URL without a base");

  ParsedUrl url;
  for (std::size_t i = 0; i < colon; ++i) url.scheme += lower(input[i]);
  std::string_view rest = std::string_view(input).substr(colon + 1);

  if (!is_special(url.scheme) || url.scheme == "file") {
    // Nothing below fetches such a URL; only its scheme matters.
    url.href = url.scheme + ":" + std::string(rest);
    return url;
  }

  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  std::size_t end = rest.find_first_of("/\\?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);

  std::string userinfo;
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    percent_encode_into(userinfo, authority.substr(0, at), "\"#<>?`{}/;=@[\\]^|");
    authority.remove_prefix(at + 1);
  }

  // Host and port; a colon inside brackets belongs to an IPv6 address.
  std::string_view host_text = authority, port_text;
  bool has_port = false;
  {
    bool in_brackets = false;
    for (std::size_t i = 0; i < authority.size(); ++i) {
      if (authority[i] == '[') in_brackets = true;
      if (authority[i] == ']') in_brackets = false;
      if (authority[i] == ':' && !in_brackets) {
        host_text = authority.substr(0, i);
        port_text = authority.substr(i + 1);
        has_port = true;
        break;
      }
    }
  }
  if (host_text.empty()) return fail("empty host");

  if (host_text.front() == '[') {
    if (host_text.back() != ']' || host_text.size() < 3) return fail("invalid IPv6 address");
    std::string inner(host_text.substr(1, host_text.size() - 2));
    in6_addr addr{};
    if (inet_pton(AF_INET6, inner.c_str(), &addr) != 1) return fail("invalid IPv6 address");
    char buf[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &addr, buf, sizeof buf);
    url.host = "[" + std::string(buf) + "]";
  } else {
    auto ascii = domain_to_ascii(text::percent_decode_bytes(host_text));
    if (!ascii) return fail("invalid international domain name");
    for (unsigned char c : *ascii)
      if (forbidden_domain_char(c)) return fail("invalid domain character");
    if (ascii->empty()) return fail("empty host");
    if (ends_in_number(*ascii)) {
      auto v4 = parse_ipv4(*ascii);
      if (!v4) return fail("invalid IPv4 address");
      url.host = *v4;
    } else {
      url.host = *ascii;
    }
  }

  std::string port;
  if (has_port && !port_text.empty()) {
    unsigned long value = 0;
    for (char c : port_text) {
      if (!is_digit(c)) return fail("invalid port number");
      value = value * 10 + (c - '0');
      if (value > 65535) return fail("invalid port number");
    }
    if (static_cast<int>(value) != default_port(url.scheme)) port = std::to_string(value);
  }

  // Path and query as a request sends them; the fragment never leaves.
  std::string path_and_query;
  if (auto hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
  std::string_view path = tail, query;
  const auto q = tail.find('?');
  if (q != std::string_view::npos) {
    path = tail.substr(0, q);
    query = tail.substr(q + 1);
  }
  std::string path_slashed(path);
  for (char& c : path_slashed)
    if (c == '\\') c = '/';
  if (path_slashed.empty()) path_slashed = "/";
  percent_encode_into(path_and_query, path_slashed, "\"<>`{}");
  if (q != std::string_view::npos) {
    path_and_query += '?';
    percent_encode_into(path_and_query, query, "\"<>'");
  }

  url.href = url.scheme + "://" + (userinfo.empty() ? "" : userinfo + "@") + url.host +
             (port.empty() ? "" : ":" + port) + path_and_query;
  return url;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  return host.starts_with("127.") && parse_ipv4(host).value_or("") == std::string(host);
}

}  // namespace zelvo::updater
