// The watermark line of a deliverable: who made it and on which day.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace zelvo::commands {

// "Erstellt mit Zelvo Builder · " + name + " · " + the date as "%d.%m.%Y".
std::string watermark_text(std::string_view name, const std::tm& date);

// The local calendar date of this moment, by the system's time-zone rules.
std::tm local_date_now();

// The name the host puts in the watermark: the system user's real name, or
// the login name when the account carries none.
std::string watermark_user_name();

}  // namespace zelvo::commands
