// The fixed parts of the set: plane constants, member order, the state table,
// and the rules that tie the district table to the units.
// The plane constants are the codec's, which every reader shares and whose
// test pins their values; the rest is written out here, not imported from the
// build, so that the check stays independent of the code it checks.
import { PLANE } from "../../../src/geo/codec.js";

export const MEMBERS = ["W", "H", "mx0", "my1", "mk", "bl", "lk", "plz", "aqua", "rivers", "roadsP", "roadsS", "cities"];

export const CONSTANTS = PLANE;

export const STATES = [
  "Sachsen", "Brandenburg", "Thüringen", "Sachsen-Anhalt", "Berlin", "Mecklenburg-Vorpommern", "Hamburg",
  "Niedersachsen", "Schleswig-Holstein", "Bremen", "Nordrhein-Westfalen", "Hessen", "Rheinland-Pfalz", "Bayern",
  "Saarland", "Baden-Württemberg",
  "Wien", "Niederösterreich", "Burgenland", "Oberösterreich", "Salzburg", "Tirol", "Vorarlberg", "Steiermark",
  "Kärnten",
  "Waadt", "Freiburg", "Genf", "Bern", "Wallis", "Neuenburg", "Jura", "Solothurn", "Basel-Stadt",
  "Basel-Landschaft", "Aargau", "Luzern", "Zürich", "Zug", "Obwalden", "Nidwalden", "Uri", "Schwyz", "Tessin",
  "Graubünden", "St. Gallen", "Schaffhausen", "Thurgau", "Glarus", "Appenzell Ausserrhoden",
  "Appenzell Innerrhoden", "Liechtenstein",
];

// State index ranges by country letter; Liechtenstein (51) shares "C".
export const STATE_RANGE = { D: [0, 15], A: [16, 24], C: [25, 51] };
export const LIECHTENSTEIN = 51;
export const isLiechtensteinCode = (digits) => Number(digits) >= 9485 && Number(digits) <= 9498;

// The cantons and Liechtenstein close the district table in state order, so
// that for "C" units the district level equals the state level.
export const FIRST_CANTON = 25;
export const CANTON_COUNT = STATES.length - FIRST_CANTON;

export function checkHeader(raw, fault) {
  const keys = Object.keys(raw);
  if (keys.join() !== MEMBERS.join()) fault("member order", `members are ${keys.join(",")}, expected ${MEMBERS.join(",")}`);
  for (const [name, value] of Object.entries(CONSTANTS)) {
    if (raw[name] !== value) fault("constants", `${name} is ${raw[name]}, expected ${value}`);
  }
  if (!Array.isArray(raw.bl) || raw.bl.length !== STATES.length || raw.bl.some((s, i) => s !== STATES[i])) {
    const first = Array.isArray(raw.bl) ? raw.bl.findIndex((s, i) => s !== STATES[i]) : -1;
    fault("state table", `bl differs from the 52 state names${first >= 0 ? ` first at ${first} ("${raw.bl[first]}")` : ""}`);
  }
  if (!Array.isArray(raw.lk) || raw.lk.some((s) => typeof s !== "string")) {
    fault("district table", "lk is not an array of texts");
    return false;
  }
  const seen = new Map();
  raw.lk.forEach((name, i) => {
    if (seen.has(name)) fault("district table", `lk entry ${i} "${name}" repeats entry ${seen.get(name)}`);
    else seen.set(name, i);
  });
  return true;
}

// units: [key, entry, state in range] with district indices in range.
export function checkDistrictOrder(raw, units, fault) {
  const base = raw.lk.length - CANTON_COUNT;
  for (let i = 0; i < CANTON_COUNT; i++) {
    if (raw.lk[base + i] !== STATES[FIRST_CANTON + i]) {
      fault("district table", `lk entry ${base + i} is "${raw.lk[base + i]}", expected canton "${STATES[FIRST_CANTON + i]}"`);
    }
  }
  const byCountry = (letter) => units.filter(([k]) => k[0] === letter).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  // Each new district index met in key order must be the next one.
  let next = 0;
  for (const [key, entry] of [...byCountry("D"), ...byCountry("A")]) {
    const d = entry[2];
    if (d >= base) fault("district index", `${key} has district ${d}, which is a canton entry`);
    else if (d === next) next++;
    else if (d > next) {
      fault("district order", `${key} is the first unit of district ${d} "${raw.lk[d]}", expected district ${next} next`);
      next = d + 1;
    }
  }
  if (next !== base) fault("district order", `districts 0..${base - 1} expected from German and Austrian units, ${next} met`);
  for (const [key, entry, stateOk] of byCountry("C")) {
    if (!stateOk) continue;
    const expected = base + entry[1] - FIRST_CANTON;
    if (entry[2] !== expected) fault("district index", `${key} of state ${entry[1]} has district ${entry[2]}, expected ${expected}`);
  }
}

export function checkStatesUsed(used, fault) {
  for (let s = 0; s < STATES.length; s++) if (!used.has(s)) fault("state table", `state ${s} "${STATES[s]}" has no unit`);
}
