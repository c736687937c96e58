// The updater facility: keeps the configuration's updater settings for the
// update commands, which build their updater from them. The page never calls
// it directly.
#pragma once

#include <string>
#include <vector>

namespace zelvo::shell {

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // the update manifest's URL
  std::string pubkey;                  // Base64 of the minisign public key text
};

class UpdaterFacility {
 public:
  UpdaterFacility(UpdaterSettings settings, std::string running_version)
      : settings_(std::move(settings)), running_version_(std::move(running_version)) {}

  const UpdaterSettings& settings() const { return settings_; }
  const std::string& running_version() const { return running_version_; }

 private:
  UpdaterSettings settings_;
  std::string running_version_;
};

}  // namespace zelvo::shell
