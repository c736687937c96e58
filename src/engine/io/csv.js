// The two CSV tables for German spreadsheet programs: ";" between cells,
// decimal comma, UTF-8 with a byte-order mark (without it Excel reads the
// file as Windows-1252 and breaks every umlaut), CR LF line ends. Their
// headings are those the import reads, so both tables import again.
import { plzDisplay, isPostalKey } from "../state/keys.js";
import { unitData, territoryData } from "../state/unit-data.js";
import { plzStats, territoryKey } from "../state/territories.js";
import { formatNumber } from "./numbers.js";

const BOM = "\ufeff";

// A tab is quoted too: the import takes any unquoted tab for the sign of
// pasted spreadsheet cells and would split the whole file on tabs.
function csvCell(value) {
  const text = value === null || value === undefined ? "" : String(value);
  return /[";\t\r\n]/.test(text) || /^\s|\s$/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

/** Rows of cells (texts or numbers) to CSV text with the byte-order mark. */
export function csvText(rows) {
  return BOM + rows.map((r) => r.map((c) => csvCell(typeof c === "number" ? formatNumber(c) : c)).join(";")).join("\r\n") + "\r\n";
}

/** How a unit's key is written where the import reads it back. */
export const importKey = (key) => (isPostalKey(key) ? plzDisplay(key) : key);

export const AREA_HEADINGS = ["PLZ", "Name", "Typ", "Gebiet", "Wert", "Beschreibung", "Farbe", "Einwohner (DE)", "Anzahl PLZ", "PLZ-Liste"];

/**
 * Area and territory data: one row per unit of the current base map, then
 * one per territory.
 * @param {{key: string, name: string, plzs: string[]}[]} units the current
 *   base map's own units (without those merged into territories)
 * @param {{population: (key) => number}} lookup
 * @param {object} [base] the current base map, whose units a territory may
 *   hold data of (territoryData)
 */
export function areaRows(state, units, lookup, base = null) {
  const rows = [AREA_HEADINGS];
  const figure = (plzs) => {
    const s = plzStats(plzs, lookup);
    return s.population || !s.partial ? s.population : "";
  };
  for (const u of units) {
    const d = unitData(state, u.key, u.plzs);
    rows.push([importKey(u.key), u.name, "Fläche", "", d.wert, d.beschreibung, d.farbe, figure(u.plzs), u.plzs.length, u.plzs.map(plzDisplay).join(", ")]);
  }
  for (const t of state.gebiete) {
    const d = territoryData(state, t, base);
    rows.push([territoryKey(t.id), t.name, "Gebiet", t.name, d.wert, d.beschreibung, d.farbe, figure(t.plzs), t.plzs.length, t.plzs.map(plzDisplay).join(", ")]);
  }
  return rows;
}

export const SITE_HEADINGS = ["Gruppe", "PLZ", "Name", "Längengrad", "Breitengrad", "Radius (km)", "Symbol", "Farbe"];

export function siteRows(state) {
  const groups = new Map(state.gruppen.map((g) => [g.id, g]));
  const rows = [SITE_HEADINGS];
  for (const s of state.orte) {
    const g = groups.get(s.g);
    rows.push([g?.name ?? "", s.plz, s.name, s.lon, s.lat, s.radius, g?.symbol ?? "", g?.farbe ?? ""]);
  }
  return rows;
}

export const areaCsv = (state, units, lookup, base = null) => csvText(areaRows(state, units, lookup, base));
export const sitesCsv = (state) => csvText(siteRows(state));
