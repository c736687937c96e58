// Postal codes as users write them and postal keys as the geodata names
// them. Users write German codes bare ("10115"), Austrian ones after "A-"
// and Swiss and Liechtenstein ones after "CH-"; the keys are "D" and five
// digits, "A" and four, "C" and four.

const KEY_FORM = /^(?:D\d{5}|[AC]\d{4})$/;

export function isPostalKey(text) {
  return typeof text === "string" && KEY_FORM.test(text);
}

// Prefixes a user may put in front of the digits; "FL"/"LI" are
// Liechtenstein's, whose codes are Swiss codes; the bare letters are the
// postal keys' own form ("C9490").
export const PREFIX_COUNTRY = { D: "D", DE: "D", A: "A", AT: "A", C: "C", CH: "C", FL: "C", LI: "C" };
const WRITTEN = /^(?:([A-Za-z]{1,2})\s*-?\s*)?(\d{3,5})$/;

/**
 * The postal key a written code stands for.
 * @param {string|number} input "10115", "1067" (Excel dropped the zero),
 *   "A-1010", "CH-8001", "D01067", 10115
 * @param {(key: string) => boolean} hasPlz whether the geodata has the key
 * @returns {{key: string} | {error: "empty"|"unreadable"|"unknown"|"ambiguous"}}
 */
export function toPostalKey(input, hasPlz) {
  if (typeof input === "number") input = Number.isInteger(input) && input >= 0 ? String(input) : "";
  const text = String(input ?? "").trim();
  if (!text) return { error: "empty" };
  const m = WRITTEN.exec(text);
  if (!m) return { error: "unreadable" };
  const digits = m[2];
  if (m[1]) {
    const country = PREFIX_COUNTRY[m[1].toUpperCase()];
    if (!country) return { error: "unreadable" };
    const key = country + (country === "D" && digits.length === 4 ? "0" + digits : digits);
    if (!isPostalKey(key)) return { error: "unreadable" };
    return hasPlz(key) ? { key } : { error: "unknown" };
  }
  if (digits.length === 5) return hasPlz("D" + digits) ? { key: "D" + digits } : { error: "unknown" };
  if (digits.length !== 4) return { error: "unreadable" };
  // Four bare digits: a German code whose leading zero a spreadsheet
  // dropped, since bare codes are German; failing that, an Austrian or
  // Swiss code written without its prefix, when only one country has it.
  const german = "D0" + digits;
  if (hasPlz(german)) return { key: german };
  const others = ["A" + digits, "C" + digits].filter(hasPlz);
  if (others.length === 1) return { key: others[0] };
  return { error: others.length ? "ambiguous" : "unknown" };
}

/** The postal key as users write it: "10115", "A-1010", "CH-8001". */
export function plzDisplay(key) {
  if (key[0] === "A") return "A-" + key.slice(1);
  if (key[0] === "C") return "CH-" + key.slice(1);
  return key.slice(1);
}
