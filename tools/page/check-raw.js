// The page build's own check of the geodata file: that it parses and has the
// members and entry layout the engine reads. The geodata build validates
// every rule; this only keeps a wrong or truncated file from giving a page
// that breaks while it starts.
import { decodeFlat } from "../../src/geo/codec.js";

const MEMBERS = [
  ["W", "number"], ["H", "number"], ["mx0", "number"], ["my1", "number"], ["mk", "number"],
  ["bl", "array"], ["lk", "array"], ["plz", "object"], ["aqua", "array"], ["rivers", "array"],
  ["roadsP", "array"], ["roadsS", "array"], ["cities", "array"],
];

const kind = (v) => (Array.isArray(v) ? "array" : v === null ? "null" : typeof v);

/** Problems of the text as short sentences; empty when usable. */
export function checkRaw(text) {
  let raw;
  try {
    raw = JSON.parse(text);
  } catch (e) {
    return [`does not parse as JSON: ${e.message}`];
  }
  if (kind(raw) !== "object") return ["is not a JSON object"];
  const problems = [];
  for (const [name, type] of MEMBERS) {
    if (!(name in raw)) problems.push(`member ${name} is missing`);
    else if (kind(raw[name]) !== type) problems.push(`member ${name} is ${kind(raw[name])}, not ${type}`);
  }
  if (problems.length) return problems;
  const keys = Object.keys(raw.plz);
  if (!keys.length) problems.push("plz has no units");
  for (const key of keys) {
    const e = raw.plz[key];
    const where = `plz.${key}`;
    if (!/^(D\d{5}|A\d{4}|C\d{4})$/.test(key)) problems.push(`${where}: not a postal key`);
    else if (!Array.isArray(e) || e.length !== 8) problems.push(`${where}: not an entry of eight values`);
    else if (typeof e[0] !== "string") problems.push(`${where}: place names are not a text`);
    else if (!Number.isInteger(e[1]) || e[1] < 0 || e[1] >= raw.bl.length) problems.push(`${where}: state index out of the table`);
    else if (!Number.isInteger(e[2]) || e[2] < 0 || e[2] >= raw.lk.length) problems.push(`${where}: district index out of the table`);
    else if (typeof e[3] !== "number" || typeof e[4] !== "number") problems.push(`${where}: figures are not numbers`);
    else if (!Array.isArray(e[5]) || e[5].length !== 2) problems.push(`${where}: label point is not a pair`);
    else if (!Array.isArray(e[6]) || !e[6].length || e[6].some((s) => typeof s !== "string" || !s)) problems.push(`${where}: rings are not geometry strings`);
    if (problems.length >= 10) {
      problems.push("…");
      break;
    }
  }
  if (problems.length) return problems;
  // Every geometry string must decode into whole points: a ring of at least
  // three, a line of at least two. The engine decodes them all at start.
  const decodes = (s, minPoints) => {
    try {
      return decodeFlat(s).length >= 2 * minPoints;
    } catch {
      return false;
    }
  };
  for (const key of keys) {
    const bad = raw.plz[key][6].findIndex((s) => !decodes(s, 3));
    if (bad >= 0) problems.push(`plz.${key}: ring ${bad} is not a readable geometry string of three points or more`);
    if (problems.length >= 10) return problems;
  }
  for (const name of ["aqua", "rivers", "roadsP", "roadsS"]) {
    const min = name === "aqua" ? 3 : 2;
    const bad = raw[name].findIndex((s) => typeof s !== "string" || !decodes(s, min));
    if (bad >= 0) problems.push(`${name}[${bad}] is not a readable geometry string`);
  }
  if (raw.cities.some((r) => !Array.isArray(r) || r.length < 3)) problems.push("cities holds a row that is not [name, x, y, inhabitants]");
  return problems;
}
