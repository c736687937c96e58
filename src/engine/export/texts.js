// The notice texts of "Projekt & Export".
export const exportFailed = (reason) => `Export fehlgeschlagen: ${reason}`;
export const PNG_IN_PROGRESS = "PNG wird erstellt …";
export const projectUnreadable = (fileName, reason) => `„${fileName}“: ${reason} Der Arbeitsstand bleibt unverändert.`;
export const projectLoaded = (fileName, warnings) =>
  `Projekt „${fileName}“ geladen.${warnings.length ? ` Hinweise: ${warnings.join(" ")}` : ""}`;
export const deliverableSaved = (path) => `Deliverable gespeichert: ${path}`;
