// The texts of the working session: the fresh start and an autosave entry
// that cannot be used.
export const RESTART_QUESTION = "Neustart: alle Gebiete, Werte, Standorte und Einstellungen zurücksetzen?";
export const RESTART_DONE = "Alles zurückgesetzt.";
export const keptAsideText = (error, key) => `${error} Er wurde unter „${key}“ aufbewahrt; es geht mit einem neuen Arbeitsstand weiter.`;
export const keptInPlaceText = (error) => `${error} Er bleibt unverändert gespeichert; automatisches Sichern ist bis zum nächsten Start aus.`;
