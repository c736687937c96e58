// The postal-code part of the unified search: what typed text counts as a
// postal code, and the results for units of the current base map and,
// failing those, for keys of the geodata.
import { countryCode, isLiechtenstein, keyDigits, plzCount } from "./text.js";

// A country prefix (with or without "-") and one to five digits, once all
// white space is gone: "CH 80", "ch-80", "A-1010", "FL 9490", "80331".
const POSTAL = /^(?:(DE|D|AT|A|CH|C|FL|LI)-?|-)?(\d{1,5})$/i;
// "L" stands for Liechtenstein, whose codes are "C" keys of its own state;
// "CH" names Switzerland and Liechtenstein together, as the country switch does.
const PREFIX_LETTER = { D: "D", DE: "D", A: "A", AT: "A", C: "C", CH: "C", FL: "L", LI: "L" };

export const MAX_UNITS = 12;
export const MAX_GEODATA_KEYS = 400;

/**
 * {letter, digits} for a postal-code query ("" letter: any country), or
 * null when the text is no postal code.
 */
export function parsePostal(rawText) {
  const m = POSTAL.exec(String(rawText ?? "").replace(/\s+/g, ""));
  if (!m) return null;
  return { letter: m[1] ? PREFIX_LETTER[m[1].toUpperCase()] : "", digits: m[2] };
}

/**
 * Whether a postal key is one the query names: its country, and digits
 * beginning with the typed ones. `plz` (the geodata) tells Liechtenstein's
 * keys; without it a Liechtenstein query finds none.
 */
export function keyMatches(key, query, plz) {
  if (query.letter === "L") {
    if (!isLiechtenstein(key, plz)) return false;
  } else if (query.letter && key.charAt(0) !== query.letter) return false;
  return keyDigits(key).startsWith(query.digits);
}

/**
 * "Fläche" results for the first units (in the base map's order) holding a
 * matching key, labelled with the country of the first such key. `units` is the bridge's list [{key, name, count}],
 * `unitPlzs(key)` the postal keys of one unit, `plz` the geodata.
 */
export function unitResults(units, unitPlzs, query, plz) {
  const results = [];
  for (const unit of units) {
    if (results.length >= MAX_UNITS) break;
    const plzs = unitPlzs(unit.key) ?? [];
    const matching = plzs.find((k) => keyMatches(k, query, plz));
    if (matching === undefined) continue;
    // The country of what matched: a unit of Swiss and Liechtenstein codes
    // found by a Liechtenstein code reads "LI".
    const code = countryCode(matching, plz);
    results.push({
      kind: "Fläche",
      icon: "select",
      label: code ? `${code} ${unit.name}` : String(unit.name),
      meta: unit.count > 1 ? plzCount(unit.count) : "",
      priority: 2,
      unitKeys: [unit.key],
      plzs: [...plzs],
    });
  }
  return results;
}

/**
 * The one "PLZ" result for matching keys of the geodata `plz` object (in
 * member order, at most 400), or null when none matches. It finds codes
 * that have no unit of their own, because they lie in a territory.
 */
export function geodataResult(plz, query) {
  const keys = [];
  for (const key in plz) {
    if (!keyMatches(key, query, plz)) continue;
    keys.push(key);
    if (keys.length >= MAX_GEODATA_KEYS) break;
  }
  if (!keys.length) return null;
  const single = keys.length === 1;
  return {
    kind: "PLZ",
    icon: "select",
    label: single ? `${countryCode(keys[0], plz)} ${keyDigits(keys[0])} ${plz[keys[0]][0] ?? ""}` : `PLZ ${query.digits}…`,
    meta: single ? "" : plzCount(keys.length),
    priority: 2,
    unitKeys: [],
    plzs: keys,
  };
}
