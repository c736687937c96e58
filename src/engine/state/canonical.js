// The one serialised form of a map state: members in the order of
// defaultState, dictionary keys sorted, unit entries with only the members
// they set, numbers finite. JSON.stringify of the result is the snapshot,
// autosave and project text, equal for equal states whatever the order of
// the edits.
//
// A unit entry that holds a value alone is written as that number, the
// common case after an import: half the text, and much less work for
// every reader that turns a snapshot into JSON text.
//
// Snapshots are taken after every click and search input, so the big
// members (the unit table, label positions, territories) are converted,
// and turned into text, once per version: operations never change a state
// object in place but make new ones, and both forms are kept per object.
// (Not frozen: frozen objects make JSON.stringify several times slower.)
import { readState } from "./validate.js";
import { emptyDict } from "./dict.js";

const converted = new WeakMap();
const texts = new WeakMap();

function once(source, convert) {
  if (source === null || typeof source !== "object") return convert(source);
  let out = converted.get(source);
  if (!out) {
    out = convert(source);
    converted.set(source, out);
  }
  return out;
}

function textOnce(source, convert) {
  if (source === null || typeof source !== "object") return JSON.stringify(convert(source));
  let out = texts.get(source);
  if (out === undefined) {
    out = JSON.stringify(once(source, convert));
    texts.set(source, out);
  }
  return out;
}

const finiteOrNull = (n) => (typeof n === "number" && Number.isFinite(n) ? n : null);

function unitTable(dict) {
  const out = emptyDict();
  for (const key of Object.keys(dict ?? {}).sort()) {
    const e = dict[key];
    if (!e) continue;
    const wert = finiteOrNull(e.wert);
    const beschreibung = typeof e.beschreibung === "string" ? e.beschreibung : "";
    const farbe = typeof e.farbe === "string" ? e.farbe : "";
    if (!beschreibung && !farbe) {
      if (wert !== null) out[key] = wert;
      continue;
    }
    const entry = {};
    if (wert !== null) entry.wert = wert;
    if (beschreibung) entry.beschreibung = beschreibung;
    if (farbe) entry.farbe = farbe;
    out[key] = entry;
  }
  return out;
}

function labelTable(dict) {
  const out = emptyDict();
  for (const key of Object.keys(dict ?? {}).sort()) {
    const p = dict[key];
    if (Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1])) out[key] = [p[0], p[1]];
  }
  return out;
}

function territoryList(list) {
  return (list ?? []).map((t) => ({
    id: t.id,
    name: t.name,
    plzs: t.plzs.slice(),
    farbe: t.farbe,
    wert: finiteOrNull(t.wert),
    beschreibung: t.beschreibung,
  }));
}

/**
 * @param {object} state a map state as the operations keep it
 * @returns {object} its canonical form; its big parts are shared between
 *   calls, so callers copy it (through JSON text) before changing anything
 * @throws {StateError} when a setting, group or site is out of form
 */
export function canonicalState(state) {
  return { ...smallMembers(state), ...bigMembers(state) };
}

// The small members go through the full check; they cost nothing.
function smallMembers(state) {
  return readState({ ...state, flaechen: undefined, beschriftungPos: undefined, gebiete: undefined }).state;
}

function bigMembers(state) {
  return {
    flaechen: once(state.flaechen, unitTable),
    beschriftungPos: once(state.beschriftungPos, labelTable),
    gebiete: once(state.gebiete, territoryList),
  };
}

/** JSON.stringify(canonicalState(state)), from the kept texts of the big members. */
export function canonicalJson(state) {
  const small = smallMembers(state);
  const big = {
    flaechen: textOnce(state.flaechen, unitTable),
    beschriftungPos: textOnce(state.beschriftungPos, labelTable),
    gebiete: textOnce(state.gebiete, territoryList),
  };
  const parts = [];
  for (const key of Object.keys(small)) parts.push(JSON.stringify(key) + ":" + (key in big ? big[key] : JSON.stringify(small[key])));
  return "{" + parts.join(",") + "}";
}
