// Text rules of the unified search: how typed text and names compare, and
// which country code a postal key shows.

/**
 * The comparable form of a text: German lower case, accents dropped
 * (canonical decomposition without its combining marks) and "ß" as "ss",
 * so "Düsseldorf", "DUSSELDORF" and "dusseldorf" meet. A missing value
 * counts as the empty text.
 */
export function norm(text) {
  return String(text ?? "")
    .toLocaleLowerCase("de-DE")
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/ß/g, "ss");
}

// Liechtenstein's codes are stored as Swiss "C" keys; the geodata tells
// them apart by their state, Liechtenstein (index 51 of `bl`).
const COUNTRY_CODES = { D: "DE", A: "AT", C: "CH" };
export const LIECHTENSTEIN_STATE = 51;

/** Whether a postal key is one of Liechtenstein's, by its entry in the geodata `plz`. */
export function isLiechtenstein(key, plz) {
  return String(key ?? "").charAt(0) === "C" && plz?.[key]?.[1] === LIECHTENSTEIN_STATE;
}

/**
 * "DE", "AT", "CH" or "LI" for a postal key, "" for anything else. Without
 * the geodata `plz` Liechtenstein's keys read "CH", like every "C" key.
 */
export function countryCode(key, plz) {
  if (isLiechtenstein(key, plz)) return "LI";
  return COUNTRY_CODES[String(key ?? "").charAt(0)] ?? "";
}

/** The postal code's digits: the key without its country letter. */
export const keyDigits = (key) => String(key).slice(1);

/** "12 PLZ": how the search counts postal codes. */
export const plzCount = (n) => `${n} PLZ`;
