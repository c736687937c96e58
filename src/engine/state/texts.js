// The notice texts of the working state kept in web storage.
export const RESTORE_NOTICE = "Letzter Arbeitsstand wiederhergestellt – „Neustart“ setzt alles zurück.";

/** A refused automatic save: why, in the words of the error or "Speicher voll". */
export const autosaveFailed = (e) =>
  `Der Arbeitsstand konnte nicht automatisch gesichert werden (${e?.name === "QuotaExceededError" ? "Speicher voll" : e?.message || e}). Bitte „💾 Speichern“ verwenden.`;

// The fresh start and an autosave entry that cannot be used.
export const RESTART_QUESTION = "Neustart: alle Gebiete, Werte, Standorte und Einstellungen zurücksetzen?";
export const RESTART_DONE = "Alles zurückgesetzt.";
export const keptAsideText = (error, key) => `${error} Er wurde unter „${key}“ aufbewahrt; es geht mit einem neuen Arbeitsstand weiter.`;
export const keptInPlaceText = (error) => `${error} Er bleibt unverändert gespeichert; automatisches Sichern ist bis zum nächsten Start aus.`;

// Storage that takes the page's writes but keeps nothing (the desktop host's
// data folder read-only or full): shown until writes are kept again.
export const AUTOSAVE_NOT_KEPT =
  "Änderungen werden nicht gesichert: Der Datenordner ist schreibgeschützt oder voll. „Projekt speichern“ sichert die Arbeit als Datei.";
// The folder takes writes again, but it refused them when the web view
// opened its storage at the start.
export const AUTOSAVE_REFUSED_AT_START =
  "Der Datenordner nimmt wieder Daten auf, doch beim Start war er nicht beschreibbar: Automatisch gesichert wird erst nach einem Neustart des Programms wieder, damit der dort gesicherte Arbeitsstand erhalten bleibt. Bis dahin sichert „Projekt speichern“ die Arbeit als Datei.";
