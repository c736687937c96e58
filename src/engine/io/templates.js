// The import templates as workbooks: the sheets "Karte" and "Standorte"
// with the headings the import reads. The pre-filled one holds a row per
// unit of the current base map and per territory (keyed so that values
// entered there come back to the same unit) and a row per site.
import { utils as sheetUtils, write as writeWorkbook } from "./xlsx-lib.js";
import { SHEET_MAP, SHEET_SITES } from "./import-rows.js";
import { importKey } from "./csv.js";
import { withTextColumns } from "./text-columns.js";
import { unitData, territoryData } from "../state/unit-data.js";
import { territoryKey } from "../state/territories.js";

export const MAP_HEADINGS = ["PLZ", "Gebiet", "Wert", "Beschreibung", "Farbe", "Name"];
export const SITE_TEMPLATE_HEADINGS = ["Gruppe", "PLZ", "Name", "Längengrad", "Breitengrad", "Radius (km)"];

/**
 * The postal-code column in text format ("@"), its cells and the column
 * itself: a code typed as 01067 in Excel or LibreOffice keeps its zero
 * instead of becoming the number 1067.
 */
function postalCodesAsText(ws, col) {
  const range = sheetUtils.decode_range(ws["!ref"]);
  for (let r = range.s.r; r <= range.e.r; r++) {
    const cell = ws[sheetUtils.encode_cell({ r, c: col })];
    if (cell) cell.z = "@";
  }
}

const PLZ_COLUMNS = [MAP_HEADINGS.indexOf("PLZ"), SITE_TEMPLATE_HEADINGS.indexOf("PLZ")];

function sheet(rows, widths, plzColumn) {
  const ws = sheetUtils.aoa_to_sheet(rows);
  ws["!cols"] = widths.map((wch) => ({ wch }));
  postalCodesAsText(ws, plzColumn);
  return ws;
}

function workbookBytes(mapRows, siteRows) {
  const wb = sheetUtils.book_new();
  sheetUtils.book_append_sheet(wb, sheet(mapRows, [12, 22, 12, 32, 10, 28], PLZ_COLUMNS[0]), SHEET_MAP);
  sheetUtils.book_append_sheet(wb, sheet(siteRows, [18, 10, 28, 12, 12, 12], PLZ_COLUMNS[1]), SHEET_SITES);
  const bytes = new Uint8Array(writeWorkbook(wb, { type: "array", bookType: "xlsx", compression: true }));
  return withTextColumns(bytes, PLZ_COLUMNS.map((c) => [c]));
}

const cellOf = (v) => (v === null || v === undefined ? "" : v);

/** "Zelvo_Importvorlage.xlsx": the headings alone, so an unedited copy imports nothing. */
export function emptyTemplate() {
  return workbookBytes([MAP_HEADINGS], [SITE_TEMPLATE_HEADINGS]);
}

/**
 * @param {{key: string, name: string, plzs: string[]}[]} units the current
 *   base map's own units
 * @param {object} [base] the current base map (territoryData)
 */
export function filledTemplate(state, units, base = null) {
  const mapRows = [MAP_HEADINGS];
  for (const u of units) {
    const d = unitData(state, u.key, u.plzs);
    mapRows.push([importKey(u.key), "", cellOf(d.wert), d.beschreibung, d.farbe, u.name]);
  }
  for (const t of state.gebiete) {
    const d = territoryData(state, t, base);
    mapRows.push([territoryKey(t.id), t.name, cellOf(d.wert), d.beschreibung, d.farbe, t.name]);
  }
  const groups = new Map(state.gruppen.map((g) => [g.id, g.name]));
  const siteRows = [SITE_TEMPLATE_HEADINGS];
  for (const s of state.orte) siteRows.push([groups.get(s.g) ?? "", s.plz, s.name, cellOf(s.lon), cellOf(s.lat), cellOf(s.radius)]);
  return workbookBytes(mapRows, siteRows);
}
