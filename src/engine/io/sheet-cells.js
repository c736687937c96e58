// Workbook cells as the sheet shows them. A date cell is a serial number
// with a date format; read raw, a territory named "15.03.2027" would come
// in as 46461, and a date in the postal-code column could even hit a
// German code. So a date cell becomes a SheetDate: its text is the date as
// a German sheet shows it, and it is no number (a value column counts it
// as a value without a number).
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

// Excel's built-in short date and date-time (format ids 14 and 22), which
// the library names by their US patterns: Excel shows them in the user's
// locale, in a German one as "15.03.2027" and "15.03.2027 08:30".
const LOCALE_FORMATS = { "m/d/yy": "dd.mm.yyyy", "m/d/yy h:mm": "dd.mm.yyyy hh:mm" };
const FALLBACK = "dd.mm.yyyy";

// The first section of a format without locale parts ("[$-407]"), colours
// ("[Rot]"), quoted literals and escapes.
const formatCore = (format) => String(format).split(";")[0].replace(/\[[^\]]*\]|"[^"]*"|\\./g, "").toLowerCase();

// "/" in a date format stands for the date separator of the format's
// locale, which is "." for German ones: "[$-407]DD/MM/YYYY" shows
// 15.03.2027 in de-DE, so do C07 (de-AT), 807 (de-CH) and 1407 (de-LI). A
// format without a locale is the German sheet's own. Other locales keep
// the "/" as written.
function dateSeparator(format) {
  const tag = /\[\$[^\]-]*-([0-9a-f]+)\]/i.exec(String(format).split(";")[0]);
  if (!tag) return ".";
  const lcid = parseInt(tag[1], 16) & 0xffff;
  return (lcid & 0x3ff) === 0x07 ? "." : "/";
}

/**
 * A date serial as a German sheet shows it under its format: numeric
 * patterns as they stand ("DD.MM.YY" gives "15.03.27"); the built-in short
 * date and any pattern with month or day names or AM/PM as the German
 * short date "15.03.2027".
 */
export function dateText(serial, format, date1904 = false) {
  const p = SSF.parse_date_code(serial, { date1904 });
  // A serial outside the calendar (negative): the sheet shows no date either.
  if (!p) return String(serial);
  const core = formatCore(format);
  return render(LOCALE_FORMATS[core] ?? core.replace(/\//g, dateSeparator(format)), p) ?? render(FALLBACK, p);
}

function render(pattern, p) {
  const tokens = pattern.match(/y+|d+|m+|h+|s+|[a-z]+|[^a-z]+/g) ?? [];
  const fields = tokens.map((t, i) => (/^[ydmhs]/.test(t) ? i : -1)).filter((i) => i >= 0);
  let out = "";
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    const at = fields.indexOf(i);
    const prev = tokens[fields[at - 1]]?.[0];
    const next = tokens[fields[at + 1]]?.[0];
    if (t[0] === "y") out += t.length <= 2 ? two(p.y % 100) : String(p.y);
    else if (t[0] === "d" && t.length <= 2) out += t.length === 2 ? two(p.d) : String(p.d);
    else if (t[0] === "m" && t.length <= 2) {
      // "mm" after hours or before seconds is minutes.
      const n = prev === "h" || next === "s" ? p.M : p.m;
      out += t.length === 2 ? two(n) : String(n);
    } else if (t[0] === "h") out += t.length >= 2 ? two(p.H) : String(p.H);
    else if (t[0] === "s") out += t.length >= 2 ? two(p.S) : String(p.S);
    else if (/^[a-z]/.test(t)) return null;
    else out += t;
  }
  return fields.length ? out : null;
}

// A sheet holds few formats and many cells: each format is tested once.
const dateFormats = new Map();
function isDateFormat(z) {
  if (z === undefined) return false;
  let d = dateFormats.get(z);
  if (d === undefined) dateFormats.set(z, (d = SSF.is_date(z)));
  return d;
}

function cellValue(cell, date1904) {
  if (!cell) return "";
  if (cell.t === "n" && isDateFormat(cell.z)) return new SheetDate(dateText(cell.v, cell.z, date1904));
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
