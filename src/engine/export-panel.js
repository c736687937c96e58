// Placeholder until this part of the engine lands.
export function installExportPanel(engine) {
  void engine;
}
