// What the update commands and the updater facility's own commands share:
// one way to build the updater, to answer an offer and to end for the
// installer.
#pragma once

#include "../main/commands.hpp"
#include "../updater/updater.hpp"

namespace zelvo::commands {

// The settings of the updater facility, the running version and the
// environment as it is now: every call reads ZELVO_UPDATE_URL anew.
Result<updater::Updater> updater_for(const TaskEnv& env);

// The offer as the page receives it, members in their fixed order.
Reply offer_reply(const updater::Update& update);

// The handoff once the installer runs: the process ends with status 0.
[[noreturn]] void end_for_installer();

}  // namespace zelvo::commands
