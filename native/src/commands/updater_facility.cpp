// The updater facility's own commands, for a page script that calls them
// (the version dialog uses check_updates and install_update). They run on
// the same updater with the same checks as those two: `check` and
// `download_and_install` are them; `download` fetches and verifies the
// offered package and keeps it, without a name on disk, until `install`
// installs it, once the endpoint still offers that very package.
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "../main/commands.hpp"
#include "update_steps.hpp"

namespace zelvo::commands {

namespace {

struct Downloaded {
  updater::Update update;
  updater::PackageFile package;
};

// The one package a `download` left for `install`; a later download
// replaces it. Gone with the process.
std::mutex kept_mutex;
std::optional<Downloaded> kept;

bool same_package(const updater::Update& a, const updater::Update& b) {
  return a.version == b.version && a.signature.signature == b.signature.signature &&
         a.signature.trusted_comment == b.signature.trusted_comment;
}

}  // namespace

Reply updater_check(const Json& args, const TaskEnv& env) { return check_updates(args, env); }

Reply updater_download_and_install(const Json& args, const TaskEnv& env) { return install_update(args, env); }

Reply updater_download(const Json&, const TaskEnv& env) {
  auto built = updater_for(env);
  if (!built.ok()) return Reply::fail(std::move(built).error());
  const updater::CancelPoint cancel;
  auto checked = built.value().check();
  if (!checked.ok()) return Reply::fail(std::move(checked).error());
  if (!checked.value()) return Reply::ok(nullptr);
  auto package = built.value().download(
      *checked.value(), [](std::size_t) {}, [] {}, cancel);
  if (!package.ok()) return Reply::fail(std::move(package).error());
  Reply answer = offer_reply(*checked.value());
  const std::lock_guard hold(kept_mutex);
  kept.emplace(Downloaded{std::move(*checked.value()), std::move(package).value()});
  return answer;
}

Reply updater_install(const Json&, const TaskEnv& env) {
  std::optional<Downloaded> taken;
  {
    const std::lock_guard hold(kept_mutex);
    taken.swap(kept);
  }
  if (!taken) return Reply::fail("no update has been downloaded");
  auto built = updater_for(env);
  if (!built.ok()) return Reply::fail(std::move(built).error());
  const updater::CancelPoint cancel;
  // Installed only while the endpoint offers it, as install_update would.
  auto checked = built.value().check();
  if (!checked.ok()) return Reply::fail(std::move(checked).error());
  if (!checked.value()) return Reply::fail("Kein Update verfügbar.");
  if (!same_package(*checked.value(), taken->update))
    return Reply::fail("the downloaded update " + taken->update.version + " is no longer the one on offer (now " +
                       checked.value()->version + ")");
  auto installed = built.value().install(taken->update, taken->package, cancel, end_for_installer);
  if (!installed.ok()) return Reply::fail(std::move(installed).error());
  end_for_installer();
}

}  // namespace zelvo::commands
