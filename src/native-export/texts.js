// Every text the export bridge shows, in one place. The dash of the first
// one is an en dash (U+2013).
export const DOWNLOAD_STARTED = "Download gestartet – Datei im Downloadordner prüfen.";
export const SAVE_CANCELLED = "Speichern abgebrochen.";
export const savedText = (path) => "Gespeichert: " + path;
export const failedText = (reason) => "Export fehlgeschlagen: " + reason;
// The message of the error that stands in when the file reader fails
// without naming an error of its own.
export const READ_FAILED = "Datei konnte nicht gelesen werden.";

// The empty import template stays a browser download even in the desktop
// host: it carries no user data, and the user expects it where downloads go.
export const EMPTY_TEMPLATE_NAME = "Zelvo_Importvorlage.xlsx";
export const SAVE_COMMAND = "save_export_file";
