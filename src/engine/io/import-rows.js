// Import sources to rows of the import format: map rows {plz, gebiet, wert,
// beschreibung, farbe} and site rows {gruppe, plz, name, lon, lat, radius},
// the rows the `pipeline` program answers. Columns are found by their
// headings; data without a heading line is read in the template's column
// order.
import { read as readWorkbook } from "./xlsx-lib.js";
import { decodeText } from "./decode.js";
import { parseDelimited } from "./table.js";
import { parseNumber, parseValue, readValueColumn, formatNumber } from "./numbers.js";
import { sheetRows } from "./sheet-cells.js";

// Candidates per field, in order of priority, matched as lower-case parts
// of a heading ("Postleitzahl", "Umsatz 2024", "Gebietsname").
export const MAP_FIELDS = [
  ["plz", ["plz", "postleit"]],
  ["gebiet", ["gebiet"]],
  ["wert", ["wert", "umsatz", "anzahl"]],
  ["beschreibung", ["beschreibung", "bemerkung"]],
  ["farbe", ["farbe"]],
];
export const SITE_FIELDS = [
  ["gruppe", ["gruppe"]],
  ["plz", ["plz", "postleit"]],
  ["name", ["name", "bezeichnung"]],
  ["lon", ["läng", "laeng", "lon", "lng"]],
  ["lat", ["breit", "lat"]],
  ["radius", ["radius", "umkreis"]],
];
const FIELDS = { karte: MAP_FIELDS, standorte: SITE_FIELDS };

const FIELD_LABELS = {
  plz: "PLZ", gebiet: "Gebiet", wert: "Wert", beschreibung: "Beschreibung", farbe: "Farbe",
  gruppe: "Gruppe", name: "Name", lon: "Längengrad", lat: "Breitengrad", radius: "Radius (km)",
};

/**
 * The columns one kind reads, in the order taken without a heading line,
 * each with the heading parts that name it.
 * @returns {{label: string, headings: string[]}[]}
 */
export function expectedColumns(kind) {
  const fields = FIELDS[kind];
  if (!fields) throw new RangeError(`unknown import kind ${kind}`);
  return fields.map(([field, candidates]) => ({ label: FIELD_LABELS[field], headings: candidates.slice() }));
}

export const SHEET_MAP = "Karte";
export const SHEET_SITES = "Standorte";

const cellText = (v) => (v === null || v === undefined ? "" : String(v).trim());

/**
 * Column index per field, -1 when no heading fits. For each field the
 * candidates are tried in order, each against the headings in order; a
 * heading that an earlier field took is used again only when no other
 * heading fits, so "Gebietswert" and "Wert" give the territory and the
 * value each their own column. The postal-code column is never used again:
 * "PLZ-Gebiet" holds codes, not territory names.
 */
export function matchColumns(headings, fields) {
  const lower = headings.map((h) => cellText(h).toLowerCase());
  const taken = new Set();
  const columns = {};
  const reusable = (i) => i !== columns.plz;
  for (const [field, candidates] of fields) {
    let found = -1;
    for (const pass of [false, true]) {
      for (const cand of candidates) {
        found = lower.findIndex((h, i) => h.includes(cand) && (pass ? reusable(i) : !taken.has(i)));
        if (found >= 0) break;
      }
      if (found >= 0) break;
    }
    columns[field] = found;
    if (found >= 0) taken.add(found);
  }
  return columns;
}

/** A first line is a heading line when it names a field and holds no number. */
export function isHeadingRow(cells, fields) {
  const lower = cells.map((c) => cellText(c).toLowerCase()).filter(Boolean);
  if (!lower.length) return false;
  if (cells.some((c) => typeof parseNumber(c) === "number")) return false;
  return fields.some(([, cands]) => cands.some((cand) => lower.some((h) => h.includes(cand))));
}

function fallbackColumns(rows, kind) {
  const fields = FIELDS[kind];
  const columns = {};
  fields.forEach(([field], i) => (columns[field] = i));
  // A loop, not Math.max(...): spreading a paste of a few hundred thousand
  // rows into arguments overflows the stack.
  let width = 0;
  for (const r of rows) if (r.length > width) width = r.length;
  if (kind === "karte" && width === 2) {
    // "PLZ <Tab> Umsatz" pasted without headings: a numeric second column
    // is the value, not a territory name.
    const second = rows.map((r) => cellText(r[1])).filter(Boolean);
    const numeric = second.filter((c) => typeof parseNumber(c) === "number").length;
    if (second.length && numeric * 2 > second.length) {
      for (const [field] of fields) columns[field] = -1;
      columns.plz = 0;
      columns.wert = 1;
    }
  }
  return columns;
}

/**
 * Rows of cells (first row possibly headings) to import rows of one kind.
 * @param {unknown[][]} rows
 * @param {"karte"|"standorte"} kind
 * @returns {{rows: object[], withoutNumber: number, thousandsReadings: number,
 *   thousandsExample: string}} withoutNumber: number cells that held a text
 *   that is no number (left out, counted for the notice); thousandsReadings:
 *   values read with thousands points, the first as an example
 *   ("„1.500“ als 1500")
 */
export function rowsFromCells(rows, kind) {
  const fields = FIELDS[kind];
  if (!fields) throw new RangeError(`unknown import kind ${kind}`);
  let body = rows;
  let columns;
  if (rows.length && isHeadingRow(rows[0], fields)) {
    columns = matchColumns(rows[0], fields);
    body = rows.slice(1);
  } else columns = fallbackColumns(rows, kind);
  body = body.filter((r) => r.some((c) => cellText(c) !== ""));
  let withoutNumber = 0;
  let thousandsReadings = 0;
  let thousandsExample = "";
  const cell = (r, field) => (columns[field] >= 0 ? r[columns[field]] : undefined);
  const counted = (n) => {
    if (n !== undefined) return n;
    withoutNumber++;
    return null;
  };
  // Coordinates and radius keep the decimal point; only the value column
  // reads German thousands points, by one rule for the whole column.
  const number = (r, field) => counted(parseNumber(cell(r, field)));
  const column = kind === "karte" ? readValueColumn(body.map((r) => cell(r, "wert"))) : null;
  const value = (i) => {
    const n = counted(column.values[i]);
    if (n !== null && column.thousands && column.ambiguous[i]) {
      if (!thousandsReadings++) thousandsExample = `„${cell(body[i], "wert").trim()}“ als ${formatNumber(n)}`;
    }
    return n;
  };
  const out = [];
  body.forEach((r, i) => {
    if (kind === "karte") {
      out.push({
        plz: cellText(cell(r, "plz")),
        gebiet: cellText(cell(r, "gebiet")),
        wert: value(i),
        beschreibung: cellText(cell(r, "beschreibung")),
        farbe: cellText(cell(r, "farbe")),
      });
    } else {
      out.push({
        gruppe: cellText(cell(r, "gruppe")),
        plz: cellText(cell(r, "plz")),
        name: cellText(cell(r, "name")),
        lon: number(r, "lon"),
        lat: number(r, "lat"),
        radius: number(r, "radius"),
      });
    }
  });
  return { rows: out, withoutNumber, thousandsReadings, thousandsExample };
}

// Rows of one kind, or the two sheets of a workbook, as one import.
function imported(karte, standorte) {
  const both = [karte, standorte].filter(Boolean);
  return {
    karte: karte?.rows ?? [],
    standorte: standorte?.rows ?? [],
    withoutNumber: both.reduce((sum, r) => sum + r.withoutNumber, 0),
    thousandsReadings: both.reduce((sum, r) => sum + r.thousandsReadings, 0),
    thousandsExample: both.find((r) => r.thousandsReadings)?.thousandsExample ?? "",
  };
}

const ofKind = (result, kind) => (kind === "karte" ? imported(result, null) : imported(null, result));

function fromText(text, kind) {
  return ofKind(rowsFromCells(parseDelimited(text), kind), kind);
}

/** Pasted spreadsheet cells or text of one kind. */
export function parsePastedText(text, kind) {
  return fromText(String(text ?? ""), kind);
}

const sheetName = (names, wanted) => names.find((n) => n.trim().toLowerCase() === wanted.toLowerCase());

/**
 * A workbook: the sheets "Karte" and "Standorte" both, whichever kind was
 * chosen; a workbook without them is read from its first sheet as `kind`.
 */
export function parseWorkbook(bytes, kind) {
  let wb;
  try {
    // Serial numbers and number formats, not the library's dates: the
    // sheet's own date is formed from the serial (sheet-cells.js).
    wb = readWorkbook(bytes, { type: "array", cellDates: false, cellNF: true, dense: true });
  } catch {
    throw new Error("Die Excel-Datei ließ sich nicht lesen.");
  }
  const date1904 = !!wb.Workbook?.WBProps?.date1904;
  const cells = (name) => sheetRows(wb.Sheets[name], date1904);
  const mapSheet = sheetName(wb.SheetNames, SHEET_MAP);
  const sitesSheet = sheetName(wb.SheetNames, SHEET_SITES);
  if (mapSheet || sitesSheet) {
    return imported(mapSheet ? rowsFromCells(cells(mapSheet), "karte") : null, sitesSheet ? rowsFromCells(cells(sitesSheet), "standorte") : null);
  }
  if (!wb.SheetNames.length) return imported(null, null);
  return ofKind(rowsFromCells(cells(wb.SheetNames[0]), kind), kind);
}

const isZip = (b) => b.length > 3 && b[0] === 0x50 && b[1] === 0x4b && b[2] === 0x03 && b[3] === 0x04;

/**
 * A chosen or dropped file (.xlsx, .csv, .tsv, .txt) as bytes.
 * @returns {{karte, standorte, withoutNumber, thousandsReadings, thousandsExample, encoding?: string}}
 */
export function parseImportFile(bytes, fileName, kind) {
  if (/\.xlsx$/i.test(fileName ?? "") || isZip(bytes)) return parseWorkbook(bytes, kind);
  const { text, encoding } = decodeText(bytes);
  return { ...fromText(text, kind), encoding };
}

/**
 * The `pipeline` program's answer text. Rows are taken member by member,
 * so a foreign or damaged answer gives no surprise members or types.
 */
export function parsePipelineAnswer(text) {
  let obj;
  try {
    obj = JSON.parse(text);
  } catch {
    throw new Error("Die Antwort der Pipeline ist kein lesbares JSON.");
  }
  if (!obj || typeof obj !== "object" || !Array.isArray(obj.karte ?? [])) {
    throw new Error("Die Antwort der Pipeline hat kein gültiges Format.");
  }
  let withoutNumber = 0;
  const num = (v, parse = parseNumber) => {
    const n = parse(v);
    if (n === undefined) withoutNumber++;
    return n ?? null;
  };
  const karte = (obj.karte ?? []).filter((r) => r && typeof r === "object").map((r) => ({
    plz: cellText(r.plz),
    gebiet: cellText(r.gebiet),
    wert: num(r.wert, parseValue),
    beschreibung: cellText(r.beschreibung),
    farbe: cellText(r.farbe),
  }));
  const standorte = (Array.isArray(obj.standorte) ? obj.standorte : []).filter((r) => r && typeof r === "object").map((r) => ({
    gruppe: cellText(r.gruppe),
    plz: cellText(r.plz),
    name: cellText(r.name),
    lon: num(r.lon),
    lat: num(r.lat),
    radius: num(r.radius),
  }));
  // The program's own count of value cells of the list that held no
  // number, which it leaves out of its sums as the page's import does.
  const unread = Number.isSafeInteger(obj.ungelesen) && obj.ungelesen > 0 ? obj.ungelesen : 0;
  return { karte, standorte, withoutNumber: withoutNumber + unread };
}
