// The notice texts of the working state kept in web storage.
export const RESTORE_NOTICE = "Letzter Arbeitsstand wiederhergestellt – „Neustart“ setzt alles zurück.";

/** A refused automatic save: why, in the words of the error or "Speicher voll". */
export const autosaveFailed = (e) =>
  `Der Arbeitsstand konnte nicht automatisch gesichert werden (${e?.name === "QuotaExceededError" ? "Speicher voll" : e?.message || e}). Bitte „💾 Speichern“ verwenden.`;
