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

// Liechtenstein's codes are stored as Swiss "C" keys; "L" comes only from a
// typed "FL"/"LI" prefix, which therefore finds no key.
const COUNTRY_CODES = { D: "DE", A: "AT", C: "CH", L: "LI" };

/** "DE", "AT" or "CH" for a postal key's country letter; "" for anything else. */
export function countryCode(key) {
  return COUNTRY_CODES[String(key ?? "").charAt(0)] ?? "";
}

/** The postal code's digits: the key without its country letter. */
export const keyDigits = (key) => String(key).slice(1);

/** "12 PLZ": how the search counts postal codes. */
export const plzCount = (n) => `${n} PLZ`;
