// Workbook cells as the sheet shows them. A date cell is a serial number
// with a date format; read raw, a territory named "15.03.2027" would come
// in as 46461, and a date in the postal-code column could even hit a
// German code. So a date cell becomes a SheetDate: its text is the date in
// the German short form, and it is no number (a value column counts it as
// a value without a number).
import { SSF, utils as sheetUtils } from "./xlsx-lib.js";

export class SheetDate {
  constructor(text) {
    this.text = text;
  }

  toString() {
    return this.text;
  }
}

const two = (n) => String(n).padStart(2, "0");

// Locale parts ("[$-407]"), colours ("[Rot]"), quoted literals and escapes
// say nothing about which fields the format shows.
const formatFields = (format) => String(format).replace(/\[[^\]]*\]|"[^"]*"|\\./g, "").toLowerCase();

/**
 * A date serial as a German sheet shows it: "15.03.2027", with the time
 * ("15.03.2027 08:30") when the format shows hours, the time alone when it
 * shows no day, month or year.
 */
export function dateText(serial, format, date1904 = false) {
  const p = SSF.parse_date_code(serial, { date1904 });
  const f = formatFields(format);
  const time = /[hs]/.test(f);
  const date = /[dy]/.test(f) || !time;
  const parts = [];
  if (date) parts.push(`${two(p.d)}.${two(p.m)}.${p.y}`);
  if (time) parts.push(`${two(p.H)}:${two(p.M)}` + (/s/.test(f) ? `:${two(p.S)}` : ""));
  return parts.join(" ");
}

function cellValue(cell, date1904) {
  if (!cell) return "";
  if (cell.t === "n" && cell.z !== undefined && SSF.is_date(cell.z)) return new SheetDate(dateText(cell.v, cell.z, date1904));
  if (cell.t === "d") return new SheetDate(cell.w ?? String(cell.v));
  // An error cell ("#NV") shows its text; it is no number.
  if (cell.t === "e") return cell.w ?? "";
  return cell.v ?? "";
}

/**
 * One sheet of a workbook read with `dense` and `cellNF` to rows of cells:
 * texts, numbers, booleans and SheetDates, "" for an empty cell; rows
 * without any content are left out, columns start at the sheet's first.
 */
export function sheetRows(sheet, date1904 = false) {
  const ref = sheet?.["!ref"];
  const data = sheet?.["!data"];
  if (!ref || !data) return [];
  const range = sheetUtils.decode_range(ref);
  const rows = [];
  for (let r = range.s.r; r <= range.e.r; r++) {
    const line = data[r];
    if (!line) continue;
    const row = [];
    let any = false;
    for (let c = range.s.c; c <= range.e.c; c++) {
      const v = cellValue(line[c], date1904);
      if (v !== "") any = true;
      row.push(v);
    }
    if (any) rows.push(row);
  }
  return rows;
}
