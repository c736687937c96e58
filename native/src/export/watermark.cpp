#include "watermark.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../text/utf8.hpp"

namespace zelvo::commands {

std::string watermark_text(std::string_view name, const std::tm& date) {
  // "%d.%m.%Y", written out: strftime's year has no four-digit minimum.
  char day[32];
  const int n = std::snprintf(day, sizeof day, "%02d.%02d.%04d", date.tm_mday, date.tm_mon + 1, date.tm_year + 1900);
  std::string text = "Erstellt mit Zelvo Builder · ";
  text.append(name);
  text.append(" · ");
  text.append(day, n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

std::tm local_date_now() {
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  // Without time-zone rules the date of UTC is the nearest there is.
  if (!localtime_r(&now, &date)) gmtime_r(&now, &date);
  return date;
}

std::string watermark_user_name() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  std::string name;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    // The comment field holds the real name first, then office and phone
    // details after commas.
    if (found->pw_gecos) {
      name = found->pw_gecos;
      name = name.substr(0, name.find(','));
    }
    if (name.empty() && found->pw_name) name = found->pw_name;
  }
  if (name.empty()) {
    if (const char* user = std::getenv("USER")) name = user;
  }
  // The account database need not be UTF-8; the deliverable must be.
  return text::to_valid_utf8(name);
}

}  // namespace zelvo::commands
