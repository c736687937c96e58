// Placeholder until this part of the engine lands.
export function installImportPanel(engine) {
  void engine;
}
