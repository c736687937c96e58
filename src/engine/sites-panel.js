// Placeholder until this part of the engine lands.
export function installSites(engine) {
  void engine;
}
