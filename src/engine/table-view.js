// Placeholder until this part of the engine lands.
export function installTableView(engine) {
  void engine;
}
