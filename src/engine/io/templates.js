// The import templates as workbooks: the sheets "Karte" and "Standorte"
// with the headings the import reads. The pre-filled one holds a row per
// unit of the current base map and per territory (keyed so that values
// entered there come back to the same unit) and a row per site.
import { utils as sheetUtils, write as writeWorkbook } from "./xlsx-lib.js";
import { SHEET_MAP, SHEET_SITES } from "./import-rows.js";
import { importKey } from "./csv.js";
import { unitData, territoryData } from "../state/unit-data.js";
import { territoryKey } from "../state/territories.js";

export const MAP_HEADINGS = ["PLZ", "Gebiet", "Wert", "Beschreibung", "Farbe", "Name"];
export const SITE_TEMPLATE_HEADINGS = ["Gruppe", "PLZ", "Name", "Längengrad", "Breitengrad", "Radius (km)"];

// Empty rows of the empty template whose postal-code cell is formatted as
// text, ready to be filled in.
export const TEXT_ROWS_AHEAD = 1000;

/**
 * The postal-code column in text format ("@") on every row and on `ahead`
 * empty rows below: a code typed as 01067 in Excel or LibreOffice then
 * keeps its zero instead of becoming the number 1067.
 */
function postalCodesAsText(ws, col, rowCount, ahead) {
  const last = rowCount + ahead - 1;
  for (let r = 1; r <= last; r++) {
    const ref = sheetUtils.encode_cell({ r, c: col });
    const cell = ws[ref];
    if (cell) cell.z = "@";
    else ws[ref] = { t: "z", z: "@" };
  }
  const range = sheetUtils.decode_range(ws["!ref"]);
  range.e.r = Math.max(range.e.r, last);
  ws["!ref"] = sheetUtils.encode_range(range);
}

function sheet(rows, widths, plzColumn, ahead) {
  const ws = sheetUtils.aoa_to_sheet(rows);
  ws["!cols"] = widths.map((wch) => ({ wch }));
  postalCodesAsText(ws, plzColumn, rows.length, ahead);
  return ws;
}

function workbookBytes(mapRows, siteRows, ahead = 0) {
  const wb = sheetUtils.book_new();
  sheetUtils.book_append_sheet(wb, sheet(mapRows, [12, 22, 12, 32, 10, 28], MAP_HEADINGS.indexOf("PLZ"), ahead), SHEET_MAP);
  sheetUtils.book_append_sheet(wb, sheet(siteRows, [18, 10, 28, 12, 12, 12], SITE_TEMPLATE_HEADINGS.indexOf("PLZ"), ahead), SHEET_SITES);
  return new Uint8Array(writeWorkbook(wb, { type: "array", bookType: "xlsx", compression: true }));
}

const cellOf = (v) => (v === null || v === undefined ? "" : v);

/** "Zelvo_Importvorlage.xlsx": the headings alone, so an unedited copy imports nothing. */
export function emptyTemplate() {
  return workbookBytes([MAP_HEADINGS], [SITE_TEMPLATE_HEADINGS], TEXT_ROWS_AHEAD);
}

/**
 * @param {{key: string, name: string, plzs: string[]}[]} units the current
 *   base map's own units
 */
export function filledTemplate(state, units) {
  const mapRows = [MAP_HEADINGS];
  for (const u of units) {
    const d = unitData(state, u.key, u.plzs);
    mapRows.push([importKey(u.key), "", cellOf(d.wert), d.beschreibung, d.farbe, u.name]);
  }
  for (const t of state.gebiete) {
    const d = territoryData(state, t);
    mapRows.push([territoryKey(t.id), t.name, cellOf(d.wert), d.beschreibung, d.farbe, t.name]);
  }
  const groups = new Map(state.gruppen.map((g) => [g.id, g.name]));
  const siteRows = [SITE_TEMPLATE_HEADINGS];
  for (const s of state.orte) siteRows.push([groups.get(s.g) ?? "", s.plz, s.name, cellOf(s.lon), cellOf(s.lat), cellOf(s.radius)]);
  return workbookBytes(mapRows, siteRows);
}
