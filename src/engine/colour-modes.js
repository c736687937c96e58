// Placeholder until this part of the engine lands.
export function installColourModes(engine) {
  void engine;
}
