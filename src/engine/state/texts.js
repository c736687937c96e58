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
