// check_updates, install_update and cancel_update_download: the offered
// update, checked, installed, and the way out of its download.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../assets/updater_key.hpp"
#include "../main/commands.hpp"
#include "../main/config.hpp"
#include "../updater/offer.hpp"
#include "update_steps.hpp"

namespace zelvo::commands {

using updater::Updater;

// The settings of the updater facility, the running version and the
// environment as it is now: every call reads ZELVO_UPDATE_URL anew.
Result<Updater> updater_for(const TaskEnv& env) {
  updater::BuildInput input;
  if (env.app.updater) {
    input.endpoints = env.app.updater->settings().endpoints;
    input.pubkey = env.app.updater->settings().pubkey;
    input.running_version = env.app.updater->running_version();
  } else {
    // Without the facility the built-in settings apply unchanged.
    input.endpoints = {std::string(kUpdateEndpoint)};
    input.pubkey = std::string(kUpdaterPublicKey);
    input.running_version = std::string(kVersionText);
  }
  if (const char* value = std::getenv("ZELVO_UPDATE_URL")) input.env_url = std::string(value);
#ifdef ZELVO_TEST_SEAMS
  // Test builds talk to a local server and accept a throwaway signing key;
  // a release build never reads either setting.
  input.allow_loopback_http = true;
  if (const char* key = std::getenv("ZELVO_TEST_UPDATE_PUBKEY"); key && *key) input.pubkey = key;
#endif
  return updater::build_updater(input);
}

// The offer keeps its member order ("version" before "notes"), which a Json
// value would sort away.
Reply offer_reply(const updater::Update& update) {
  return Reply::ok_json_text(updater::offer_json(update.version, update.notes.value_or("")));
}

[[noreturn]] void end_for_installer() {
  // The installer replaces the program and starts it again; the page's call
  // never settles.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}

Reply check_updates(const Json&, const TaskEnv& env) {
  auto built = updater_for(env);
  if (!built.ok()) return Reply::fail(std::move(built).error());
  auto checked = built.value().check();
  if (!checked.ok()) return Reply::fail("Update-Prüfung fehlgeschlagen: " + checked.error());
  if (!checked.value()) return Reply::ok(nullptr);
  return offer_reply(*checked.value());
}

Reply install_update(const Json&, const TaskEnv& env) {
  auto built = updater_for(env);
  if (!built.ok()) return Reply::fail(std::move(built).error());
  const Updater& u = built.value();
  // A cancel from here on stops this installation.
  const updater::CancelPoint cancel;
  // Whatever the endpoint offers now, not what an earlier check saw.
  auto checked = u.check();
  if (!checked.ok()) return Reply::fail(std::move(checked).error());
  if (!checked.value()) return Reply::fail("Kein Update verfügbar.");
  auto installed = u.download_and_install(
      *checked.value(), [](std::size_t) {}, [] {}, cancel, end_for_installer);
  if (!installed.ok()) return Reply::fail(std::move(installed).error());
  // Not reached: the handoff ends the process.
  end_for_installer();
}

Reply cancel_update_download(const Json&, const TaskEnv&) {
  updater::cancel_update_downloads();
  return Reply::ok(nullptr);
}

}  // namespace zelvo::commands
