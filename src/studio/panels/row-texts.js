// The texts around a list row: its name, the titles of its action buttons
// and the questions asked before removing. Names come from the engine's
// rows and only ever become text.

const ACTION_LABELS = { zoom: "auf der Karte heranzoomen", edit: "bearbeiten" };

/** Every character but the digits 0 to 9 dropped. */
export const digitsOf = (text) => String(text ?? "").replace(/[^0-9]/g, "");

/** The row's `.nm` text trimmed, or the list's noun for a nameless item. */
export function rowName(nmText, noun) {
  return String(nmText ?? "").trim() || noun;
}

/** Title and accessible name of one action button of a row. */
export function actionTitle(entry, action, name) {
  const label = action === "remove" ? entry.removeLabel : ACTION_LABELS[action];
  return `${entry.noun} „${name}" ${label}`;
}

export const rowTitle = (name) => `${name} – Klick: auf der Karte hervorheben`;

/**
 * The question before removing the row's item, or null when the removal
 * loses nothing that asks first: a site, or a site group without sites.
 * `metaText` is the row's `.meta` (a group's number of sites).
 */
export function removeQuestion(entry, name, metaText) {
  if (entry.list === "gebListe") {
    return `Gebiet „${name}" auflösen?\n\nDie Flächen bleiben auf der Karte, nur die Zusammenfassung wird entfernt.`;
  }
  if (entry.list === "grpListe") {
    const digits = digitsOf(metaText);
    const n = digits ? Number.parseInt(digits, 10) : 0;
    if (n > 0) return `Gruppe „${name}" mit ${n} ${n === 1 ? "Standort" : "Standorten"} löschen?`;
  }
  return null;
}
