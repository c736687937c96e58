// Numbers as users type and paste them: "12,5", "1.234,56", "1234.5",
// "-3", "12 345", "1.234,56 €" (a currency-formatted cell copied from a
// spreadsheet). One separator alone is the decimal mark, whichever it is,
// so "1,5" and "1.5" are both 1.5; with both present the last one is the
// decimal mark and the other groups thousands; a separator that repeats
// groups thousands ("1.234.567"). Groups must have three digits, so a typo
// like "1.23.4" is no number rather than a guess.
//
// Values (not coordinates) read a German thousands point first: "1.500" in
// a value field is what a German spreadsheet shows for 1500, so there it
// is 1500, while a longitude "9.500" stays 9.5 (parseValue below), and a
// value column that writes its decimals with a point reads it as 1.5.

const SPACES = /[\s\u00a0\u202f'\u2019]/g;
const CURRENCY = /^€\s*|\s*€$/g;

const cleaned = (text) => text.trim().replace(CURRENCY, "").replace(SPACES, "");

/**
 * @returns {number|null|undefined} the number; null for an empty cell;
 *   undefined for a text that is no number
 */
export function parseNumber(value) {
  if (value === null || value === undefined) return null;
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  // Booleans, dates and other objects are no number, whatever their text.
  if (typeof value !== "string") return undefined;
  if (!value.trim()) return null;
  const t = cleaned(value);
  const m = /^([+-]?)([\d.,]+)$/.exec(t);
  if (!m) return undefined;
  const body = m[2];
  const lastDot = body.lastIndexOf(".");
  const lastComma = body.lastIndexOf(",");
  let intPart = body;
  let frac = "";
  let group = "";
  if (lastDot >= 0 && lastComma >= 0) {
    const dec = lastDot > lastComma ? "." : ",";
    group = dec === "." ? "," : ".";
    [intPart, frac] = splitOnce(body, body.lastIndexOf(dec));
    if (frac.includes(group)) return undefined;
  } else if (lastDot >= 0 || lastComma >= 0) {
    const sep = lastDot >= 0 ? "." : ",";
    if (body.indexOf(sep) !== body.lastIndexOf(sep)) group = sep;
    else [intPart, frac] = splitOnce(body, body.indexOf(sep));
  }
  if (group) {
    const parts = intPart.split(group);
    if (!parts[0] || parts[0].length > 3 || parts.slice(1).some((p) => p.length !== 3)) return undefined;
    intPart = parts.join("");
  }
  if (!/^\d*$/.test(intPart) || !/^\d*$/.test(frac) || (!intPart && !frac)) return undefined;
  const n = Number(m[1] + (intPart || "0") + (frac ? "." + frac : ""));
  return Number.isFinite(n) ? n : undefined;
}

// Value cells as spreadsheets show them: a currency before or after the
// number ("€ 99", "1.234,56 EUR", "CHF 1'234.56"), a sign before or after
// the currency or a trailing minus ("-€ 1.234,56", "€ -1.234,56",
// "CHF-1'234.56", "1.234,56-"), the minus sign U+2212, a percent sign
// ("25 %" is 0.25). Only one sign and one of currency or percent.
// Each part is matched from its own end of the text (the tail on the text
// reversed), so that no pattern scans a long cell more than once.
const HEAD = /^([+\-\u2212])?\s*(€|EUR|CHF)?\s*([+\-\u2212])?\s*/;
const TAIL_REVERSED = /^([-\u2212])?\s*(€|RUE|FHC|%)?\s*([-\u2212])?\s*/;
const DIGITS = /^[\d.,](?:[\d.,'\u2019\s]*[\d.,])?$/;
const reversed = (text) => [...text].reverse().join("");

/** A value text's parts: sign, digits, percent; null when it has another form. */
function valueParts(text) {
  const t = text.trim();
  const head = HEAD.exec(t);
  const tail = TAIL_REVERSED.exec(reversed(t.slice(head[0].length)));
  const digits = t.slice(head[0].length, t.length - tail[0].length);
  if (!DIGITS.test(digits)) return null;
  const signs = [head[1], head[3], tail[1], tail[3]].filter(Boolean);
  if (signs.length > 1 || (head[2] && tail[2])) return null;
  const minus = signs.length === 1 && signs[0] !== "+";
  return { minus, digits, percent: tail[2] === "%" };
}

// One group of three digits after a single point, nothing else: "1.500",
// "12.345". A German sheet shows 1500 so, a Swiss or English one 1.5; the
// column decides (readValueColumn). "1.234,56" and "1.234.567" can only be
// German and need no such decision.
const AMBIGUOUS_POINT = /^[1-9]\d{0,2}\.\d{3}$/;
const APOSTROPHE_GROUP = /\d['\u2019]\d/;

const stripped = (digits) => digits.replace(SPACES, "");

/**
 * The number in a value field (pasted or file cells, the unit dialog's and
 * the table's "Wert"), as parseNumber reads it but with the value cell's
 * forms; `thousands`: whether "1.500" is the German 1500 (true) or 1.5.
 * @returns {number|null|undefined} as parseNumber
 */
export function parseValue(value, thousands = true) {
  if (typeof value !== "string" || !value.trim()) return parseNumber(value);
  const parts = valueParts(value);
  if (!parts) return undefined;
  const digits = stripped(parts.digits);
  const n = thousands && AMBIGUOUS_POINT.test(digits) ? Number(digits.replace(".", "")) : parseNumber(digits);
  if (n === undefined || n === null) return undefined;
  const signed = parts.minus ? -n : n;
  return parts.percent ? signed / 100 : signed;
}

/** Whether a value text is read as a German number only by its column ("1.500"). */
export function hasThousandsPoint(value) {
  const parts = typeof value === "string" ? valueParts(value) : null;
  return !!parts && AMBIGUOUS_POINT.test(stripped(parts.digits));
}

// A sign that a column writes the point as its decimal mark: apostrophe
// grouping ("1'234.56", "1’234"), or a point that cannot group thousands
// ("12.75", "0.125", "1,234.5").
function showsDecimalPoint(value) {
  const parts = typeof value === "string" ? valueParts(value) : null;
  if (!parts) return false;
  if (APOSTROPHE_GROUP.test(parts.digits)) return true;
  const digits = stripped(parts.digits);
  const dot = digits.lastIndexOf(".");
  if (dot < 0 || dot === digits.length - 1 || digits.indexOf(".") !== dot) return false;
  return digits.lastIndexOf(",") > dot ? false : !AMBIGUOUS_POINT.test(digits);
}

/**
 * A value column read by one rule: "1.500" is 1500 unless a cell of the
 * column shows the point as its decimal mark, then it is 1.5.
 * @param {unknown[]} cells
 * @returns {{values: (number|null|undefined)[], thousands: boolean}}
 *   values as parseValue; thousands: whether "1.500" read as 1500
 */
export function readValueColumn(cells) {
  const thousands = !cells.some(showsDecimalPoint);
  return { values: cells.map((c) => parseValue(c, thousands)), thousands };
}

function splitOnce(text, at) {
  return [text.slice(0, at), text.slice(at + 1)];
}

/**
 * German form for tables and fields: decimal comma, no grouping, and never
 * an exponent ("1e-7"), which parseNumber, like a spreadsheet, would not
 * read back.
 */
export function formatNumber(n) {
  if (n === null || n === undefined || !Number.isFinite(n)) return "";
  return plainDigits(String(n)).replace(".", ",");
}

// The shortest exact digits that String() gives, moved out of "d.ddde±x"
// into a plain decimal, so that every digit reads back.
function plainDigits(text) {
  const m = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!m) return text;
  const digits = m[2] + (m[3] ?? "");
  const exp = Number(m[4]);
  if (exp < 0) return m[1] + "0." + "0".repeat(-exp - 1) + digits;
  if (digits.length <= exp + 1) return m[1] + digits + "0".repeat(exp + 1 - digits.length);
  return m[1] + digits.slice(0, exp + 1) + "." + digits.slice(exp + 1);
}
