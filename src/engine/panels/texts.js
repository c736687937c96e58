// The notice texts of the panels: territories, table view, unit dialog and
// search field.
import { fmtInt, countText as count } from "../../common/numbers.js";
import { sizeText } from "./territory-list.js";

// ---- territories -------------------------------------------------------------
export const NOTHING_SELECTED = "Keine Flächen ausgewählt – zuerst Flächen markieren.";
export const NO_TERRITORY_CHOSEN = "Zuerst ein Gebiet in der Liste anklicken.";
export const NO_PLZ_OF_TERRITORY = "Die Auswahl enthält keine PLZ dieses Gebiets.";
export const NO_TERRITORIES = "Es gibt keine Gebiete.";
export const ALL_TERRITORIES_DISSOLVED = "Alle Gebiete aufgelöst.";

/** What making or extending a territory took from others, as " (…)" or "". */
function takenText(r) {
  const parts = [];
  if (r.taken) parts.push(`${fmtInt.format(r.taken)} PLZ aus anderen Gebieten übernommen`);
  if (r.removed.length) parts.push(`aufgelöst: ${r.removed.join(", ")}`);
  return parts.length ? " (" + parts.join("; ") + ")" : "";
}
export const territoryCreated = (r) => `Gebiet „${r.territory.name}“ angelegt: ${sizeText(r.territory.plzs.length)}${takenText(r)}.`;
export const territoryExtended = (name, r) => `„${name}“: ${sizeText(r.territory.plzs.length)}${takenText(r)}.`;
export const plzRemoved = (n, name) => `${fmtInt.format(n)} PLZ aus „${name}“ entfernt.`;
export const territoryDissolved = (name) => `Gebiet „${name}“ aufgelöst.`;
export const dissolveAllQuestion = (n) => `Alle ${n} Gebiete auflösen? Die Karte zeigt wieder die Flächen der Basiskarte.`;

// ---- table view ----------------------------------------------------------------
export const notANumber = (text) => `„${text}“ ist keine Zahl – der Wert bleibt unverändert (Dezimalkomma erlaubt, z.B. 12345,67).`;
export const NO_PENDING_TO_APPLY = "Keine offenen Zuordnungen – zuerst Namen in die Spalte „Gebiet zuordnen“ eintragen.";
export const NAMES_UNCHANGED = "Keine Änderung: die Namen entsprechen schon den Gebieten.";
export const pendingDiscarded = (n) => (n ? `${fmtInt.format(n)} offene Zuordnung${n === 1 ? "" : "en"} verworfen.` : "Keine offenen Zuordnungen.");

/** The notice after applying "Gebiet zuordnen", or null when nothing changed. */
export function assignmentNotice(counts) {
  const parts = [];
  if (counts.neu) parts.push(count(counts.neu, "neues Gebiet", "neue Gebiete"));
  if (counts.erweitert) parts.push(count(counts.erweitert, "Gebiet erweitert", "Gebiete erweitert"));
  if (counts.umbenannt) parts.push(count(counts.umbenannt, "Gebiet umbenannt", "Gebiete umbenannt"));
  if (counts.verschmolzen) parts.push(count(counts.verschmolzen, "Gebiet verschmolzen", "Gebiete verschmolzen"));
  return parts.length ? "Gebiete aus Spalte gebildet: " + parts.join(", ") + "." : null;
}

// ---- unit dialog ---------------------------------------------------------------
export const UNIT_NOT_ON_MAP = "Diese Fläche ist nicht auf der Karte.";
export const VALUE_NOT_A_NUMBER = "Der Wert ist keine Zahl (Beispiel: 12345,67).";

// ---- search field --------------------------------------------------------------
/** What a search found, for its notices: up to three names and how many more. */
export const foundNames = (names) => names.slice(0, 3).join(", ") + (names.length > 3 ? ` und ${fmtInt.format(names.length - 3)} weitere` : "");
export const nothingFound = (text) => `Nichts gefunden: ${text}`;
export const onNoShownArea = (what) => `${what}: liegt auf keiner gezeigten Fläche.`;
export const areasSelected = (what, n) => `${what}: ${count(n, "Fläche", "Flächen")} ausgewählt.`;

// ---- selection by state, district and postal-code ranges -------------------
export const NO_UNIT_IN_RANGES = "Keine gezeigte Fläche liegt in diesen PLZ-Bereichen.";
export const SELECTION_EMPTY = "Nichts ausgewählt.";

// ---- colour modes (the dashes are en dashes, U+2013) ------------------------
export const boundNotANumber = (text) => `„${text}“ ist keine Zahl.`;
export const NO_VALUES = "Keine Werte vorhanden – zuerst Werte importieren oder eintragen.";
