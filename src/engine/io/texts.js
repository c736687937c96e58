// The notice texts of the data import.
import { countText as n } from "../../common/numbers.js";

export const NOTHING_TO_IMPORT = "Nichts zu importieren – zuerst Zellen aus Excel in das Feld einfügen.";
export const fileNotSupported = (name) => `„${name}“ wird nicht unterstützt – bitte .xlsx, .csv, .txt oder .tsv.`;
export const clearQuestion = (values) => (values ? "Alle Werte leeren?" : "Alle Beschreibungen leeren?");
export const cleared = (values) => (values ? "Alle Werte geleert." : "Alle Beschreibungen geleert.");

// How the postal-code column's bare four-digit codes were read.
const READINGS = {
  einheit: ["vierstellige Zahl als Fläche der 4-stelligen PLZ gelesen", "vierstellige Zahlen als Flächen der 4-stelligen PLZ gelesen"],
  D: ["vierstellige PLZ als deutsche mit führender 0 gelesen", "vierstellige PLZ als deutsche mit führender 0 gelesen"],
  A: ["PLZ ohne Länderkennung als österreichische gelesen", "PLZ ohne Länderkennung als österreichische gelesen"],
  C: ["PLZ ohne Länderkennung als schweizerische gelesen", "PLZ ohne Länderkennung als schweizerische gelesen"],
};

/**
 * The notice line for an import.
 * @returns {{text: string, error: boolean}} error: nothing was usable
 */
export function importNotice(counts) {
  const parts = [];
  if (counts.territoriesMade) parts.push(n(counts.territoriesMade, "neues Gebiet", "neue Gebiete"));
  if (counts.territoriesExtended) parts.push(n(counts.territoriesExtended, "Gebiet erweitert", "Gebiete erweitert"));
  if (counts.sitesAdded) parts.push(n(counts.sitesAdded, "neuer Standort", "neue Standorte"));
  if (counts.sitesUpdated) parts.push(n(counts.sitesUpdated, "Standort aktualisiert", "Standorte aktualisiert"));
  if (counts.thousandsReadings) {
    const example = counts.thousandsExample ? ` (${counts.thousandsReadings > 1 ? "z.B. " : ""}${counts.thousandsExample})` : "";
    parts.push(n(counts.thousandsReadings, "Wert mit Tausenderpunkt gelesen", "Werte mit Tausenderpunkt gelesen") + example);
  }
  if (counts.readingRows) {
    const [one, many] = READINGS[counts.reading];
    const example = counts.readingExample ? ` (${counts.readingRows > 1 ? "z.B. " : ""}${counts.readingExample})` : "";
    parts.push(n(counts.readingRows, one, many) + example);
  }
  if (counts.withoutNumber) parts.push(n(counts.withoutNumber, "Wert ohne Zahl ignoriert", "Werte ohne Zahl ignoriert"));
  if (counts.invalidColours) parts.push(n(counts.invalidColours, "ungültige Farbe ignoriert", "ungültige Farben ignoriert"));
  if (counts.notFoundCount) {
    const more = counts.notFoundCount > counts.notFoundExamples.length ? ", …" : "";
    parts.push(`${n(counts.notFoundCount, "PLZ", "PLZ")} nicht gefunden (${counts.notFoundExamples.join(", ")}${more})`);
  }
  if (counts.ambiguous) {
    const more = counts.ambiguous > counts.ambiguousExamples.length ? "; …" : "";
    parts.push(`${n(counts.ambiguous, "PLZ", "PLZ")} mehrdeutig, bitte mit Länderkennung angeben (${counts.ambiguousExamples.join("; ")}${more})`);
  }
  if (counts.withoutCode) parts.push(n(counts.withoutCode, "Zeile ohne PLZ", "Zeilen ohne PLZ"));
  if (counts.conflicts) parts.push(n(counts.conflicts, "PLZ mehreren Gebieten zugeordnet – erstes gilt", "PLZ mehreren Gebieten zugeordnet – erstes gilt"));
  if (counts.moved) parts.push(n(counts.moved, "PLZ aus anderem Gebiet übernommen", "PLZ aus anderen Gebieten übernommen"));
  if (!counts.accepted) {
    return { text: ["Keine verwertbare Zeile gefunden.", ...parts].join(" · "), error: true };
  }
  return { text: [`Import: ${n(counts.accepted, "Zeile", "Zeilen")} übernommen`, ...parts].join(" · "), error: false };
}
