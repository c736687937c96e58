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
// is 1500, while a longitude "9.500" stays 9.5 (parseValue below).

const SPACES = /[\s\u00a0\u202f']/g;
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

// Sign, one to three digits not starting with 0, groups of "." and three
// digits, an optional decimal comma: "1.500", "-1.250", "1.234.567",
// "1.234,56". "1.5", "12.75", "0.125" and "1.2345" do not fit and keep the
// reading above.
const THOUSANDS_POINT = /^([+-]?)([1-9]\d{0,2}(?:\.\d{3})+)(?:,(\d+))?$/;

/** Whether a value text is read as a German number with thousands points. */
export function hasThousandsPoint(value) {
  return typeof value === "string" && THOUSANDS_POINT.test(cleaned(value));
}

/**
 * The number in a value field (pasted or file cells, the unit dialog's and
 * the table's "Wert"): parseNumber, but a German number with thousands
 * points ("1.500") is read as such (1500).
 * @returns {number|null|undefined} as parseNumber
 */
export function parseValue(value) {
  const m = typeof value === "string" ? THOUSANDS_POINT.exec(cleaned(value)) : null;
  if (!m) return parseNumber(value);
  const n = Number(m[1] + m[2].replace(/\./g, "") + (m[3] ? "." + m[3] : ""));
  return Number.isFinite(n) ? n : undefined;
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
