// Bare four-digit codes read by one rule for the whole postal-code column.
// "4600" is Wels (A-4600) and, with the zero a spreadsheet drops, Altenburg
// (04600); "1099" is Dresden's 01099 and, on the map of four-digit units,
// the unit of Berlin's 1099x codes. The other codes of the list tell which
// is meant:
// - only bare four-digit numbers, on a map whose units they name: units;
// - codes of one country only (five-digit German codes, "A-…" or "CH-…",
//   bare codes that only one country has): that country's codes;
// - anything else: each code by itself, and a code that several countries
//   have is named with its forms rather than guessed.
import { toPostalKey } from "../state/keys.js";

const BARE_FOUR = /^\d{4}$/;

/** The postal keys a bare four-digit code can stand for. */
function placesOf(digits, hasPlz) {
  return ["D0" + digits, "A" + digits, "C" + digits].filter(hasPlz);
}

/**
 * How the column's bare four-digit codes are read.
 * @param {string[]} texts the column's codes as written (trimmed)
 * @param {{hasPlz: (key) => boolean, hasUnit?: (key) => boolean}} lookup
 * @returns {"einheit"|"D"|"A"|"C"|null} null: each code by itself
 */
export function postalColumnReading(texts, lookup) {
  const bare = texts.filter((t) => BARE_FOUR.test(t));
  if (!bare.length) return null;
  if (bare.length === texts.length && bare.some((t) => lookup.hasUnit?.("D" + t))) return "einheit";
  const countries = new Set();
  for (const t of texts) {
    if (BARE_FOUR.test(t)) {
      const places = placesOf(t, lookup.hasPlz);
      if (places.length === 1) countries.add(places[0][0]);
    } else if (/^\d{5}$/.test(t)) countries.add("D");
    else if (/^[A-Za-z]/.test(t) && !/^[A-Za-z]:/.test(t)) {
      const key = toPostalKey(t, lookup.hasPlz).key;
      if (key) countries.add(key[0]);
    }
  }
  return countries.size === 1 ? [...countries][0] : null;
}

/**
 * Where a bare four-digit code goes under the column's reading.
 * @returns {{key: string, unit?: boolean} | {forms: string[]} | null}
 *   key: the postal key, or with `unit` the base map's unit; forms: the
 *   postal keys it may mean; null: none
 */
export function placeBareFour(digits, reading, lookup) {
  if (reading === "einheit" && lookup.hasUnit?.("D" + digits)) return { key: "D" + digits, unit: true };
  const places = placesOf(digits, lookup.hasPlz);
  if (reading === "D" || reading === "A" || reading === "C") {
    const own = places.find((k) => k[0] === reading);
    if (own) return { key: own };
  }
  if (places.length === 1) return { key: places[0] };
  return places.length ? { forms: places } : null;
}

export const isBareFour = (text) => BARE_FOUR.test(text);
