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
  if (counts.gebieteNeu) parts.push(n(counts.gebieteNeu, "neues Gebiet", "neue Gebiete"));
  if (counts.gebieteErweitert) parts.push(n(counts.gebieteErweitert, "Gebiet erweitert", "Gebiete erweitert"));
  if (counts.standorteNeu) parts.push(n(counts.standorteNeu, "neuer Standort", "neue Standorte"));
  if (counts.standorteAktualisiert) parts.push(n(counts.standorteAktualisiert, "Standort aktualisiert", "Standorte aktualisiert"));
  if (counts.tausenderpunkt) {
    const example = counts.tausenderBeispiel ? ` (${counts.tausenderpunkt > 1 ? "z.B. " : ""}${counts.tausenderBeispiel})` : "";
    parts.push(n(counts.tausenderpunkt, "Wert mit Tausenderpunkt gelesen", "Werte mit Tausenderpunkt gelesen") + example);
  }
  if (counts.lesartZeilen) {
    const [one, many] = READINGS[counts.lesart];
    const example = counts.lesartBeispiel ? ` (${counts.lesartZeilen > 1 ? "z.B. " : ""}${counts.lesartBeispiel})` : "";
    parts.push(n(counts.lesartZeilen, one, many) + example);
  }
  if (counts.ohneZahl) parts.push(n(counts.ohneZahl, "Wert ohne Zahl ignoriert", "Werte ohne Zahl ignoriert"));
  if (counts.farbenUngueltig) parts.push(n(counts.farbenUngueltig, "ungültige Farbe ignoriert", "ungültige Farben ignoriert"));
  if (counts.nichtGefunden) {
    const more = counts.nichtGefunden > counts.beispiele.length ? ", …" : "";
    parts.push(`${n(counts.nichtGefunden, "PLZ", "PLZ")} nicht gefunden (${counts.beispiele.join(", ")}${more})`);
  }
  if (counts.mehrdeutig) {
    const more = counts.mehrdeutig > counts.mehrdeutigBeispiele.length ? "; …" : "";
    parts.push(`${n(counts.mehrdeutig, "PLZ", "PLZ")} mehrdeutig, bitte mit Länderkennung angeben (${counts.mehrdeutigBeispiele.join("; ")}${more})`);
  }
  if (counts.ohnePlz) parts.push(n(counts.ohnePlz, "Zeile ohne PLZ", "Zeilen ohne PLZ"));
  if (counts.konflikte) parts.push(n(counts.konflikte, "PLZ mehreren Gebieten zugeordnet – erstes gilt", "PLZ mehreren Gebieten zugeordnet – erstes gilt"));
  if (counts.verschoben) parts.push(n(counts.verschoben, "PLZ aus anderem Gebiet übernommen", "PLZ aus anderen Gebieten übernommen"));
  if (!counts.uebernommen) {
    return { text: ["Keine verwertbare Zeile gefunden.", ...parts].join(" · "), error: true };
  }
  return { text: [`Import: ${n(counts.uebernommen, "Zeile", "Zeilen")} übernommen`, ...parts].join(" · "), error: false };
}
