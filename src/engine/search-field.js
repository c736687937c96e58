// Placeholder until this part of the engine lands.
export function installSearchField(engine) {
  void engine;
}
