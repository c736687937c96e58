// Placeholder until this part of the engine lands.
export function installLabels(engine) {
  void engine;
}
