// Territories ("Gebiete"): named, coloured sets of postal keys. A postal
// code belongs to one territory at most; creating or extending a territory
// takes its codes out of any other one, and a territory left without codes
// by that is removed (it was merged into the new one).
//
// Every operation returns a new state and leaves its input untouched;
// members it does not change are shared with the input.
import { isPostalKey } from "./keys.js";
import { normaliseColour, PALETTE } from "./colours.js";
import { copyDict } from "./dict.js";
import { nextId, NO_IDS } from "./ids.js";

export const territoryKey = (id) => "G:" + id;

/** Territory id of a "G:" unit key, or null. */
export function territoryIdOfKey(key) {
  const m = /^G:(\d+)$/.exec(key);
  return m ? Number(m[1]) : null;
}

/** Postal key -> id of the territory that holds it. */
export function territoryOwners(state) {
  const owner = new Map();
  for (const t of state.gebiete) for (const key of t.plzs) owner.set(key, t.id);
  return owner;
}

function postalKeys(plzs) {
  const set = new Set();
  for (const key of plzs) {
    if (!isPostalKey(key)) throw new TypeError(`kein Postleitzahl-Schlüssel: ${key}`);
    set.add(key);
  }
  return set;
}

function sorted(set) {
  return [...set].sort();
}

/** The territories with `keys` taken out of every one but `keepId`. */
function takeFromOthers(gebiete, keys, keepId) {
  const removed = [];
  let taken = 0;
  const out = [];
  for (const t of gebiete) {
    if (t.id === keepId || !t.plzs.some((k) => keys.has(k))) {
      out.push(t);
      continue;
    }
    const rest = t.plzs.filter((k) => !keys.has(k));
    taken += t.plzs.length - rest.length;
    if (rest.length) out.push({ ...t, plzs: rest });
    else removed.push(t);
  }
  return { gebiete: out, removed, taken };
}

function withoutLabels(state, ids) {
  if (!ids.length) return state.beschriftungPos;
  const pos = copyDict(state.beschriftungPos);
  for (const id of ids) delete pos[territoryKey(id)];
  return pos;
}

/**
 * @param {Iterable<string>} plzs postal keys of the new territory
 * @param {{name?: string, farbe?: string}} fields empty name: "Gebiet <id>"
 * @param {object} given the highest ids given so far (state/ids.js)
 * @returns {{state, territory, taken: number, removed: string[]}} taken:
 *   codes moved from other territories; removed: names of territories that
 *   lost all their codes to the new one
 */
export function createTerritory(state, plzs, fields = {}, given = NO_IDS) {
  const keys = postalKeys(plzs);
  if (!keys.size) throw new Error("Keine Flächen ausgewählt – zuerst Flächen markieren.");
  const id = nextId(state.gebiete, given.gebiete);
  const name = String(fields.name ?? "").trim() || `Gebiet ${id}`;
  const farbe = normaliseColour(fields.farbe ?? "") ?? PALETTE[(id - 1) % PALETTE.length];
  const { gebiete, removed, taken } = takeFromOthers(state.gebiete, keys, id);
  const territory = { id, name, plzs: sorted(keys), farbe, wert: null, beschreibung: "" };
  const next = {
    ...state,
    beschriftungPos: withoutLabels(state, removed.map((t) => t.id)),
    gebiete: [...gebiete, territory],
  };
  return { state: next, territory, taken, removed: removed.map((t) => t.name) };
}

function indexOf(state, id) {
  const i = state.gebiete.findIndex((t) => t.id === id);
  if (i < 0) throw new Error("Dieses Gebiet gibt es nicht mehr.");
  return i;
}

/** Adds postal keys to territory `id`; same result shape as createTerritory. */
export function addToTerritory(state, id, plzs) {
  const keys = postalKeys(plzs);
  indexOf(state, id);
  const { gebiete, removed, taken } = takeFromOthers(state.gebiete, keys, id);
  let territory;
  const list = gebiete.map((t) => {
    if (t.id !== id) return t;
    const all = new Set(t.plzs);
    for (const k of keys) all.add(k);
    territory = all.size === t.plzs.length ? t : { ...t, plzs: sorted(all) };
    return territory;
  });
  const next = { ...state, beschriftungPos: withoutLabels(state, removed.map((t) => t.id)), gebiete: list };
  return { state: next, territory, taken, removed: removed.map((t) => t.name) };
}

/**
 * Takes postal keys out of territory `id`; they return to the base map.
 * A territory may end up empty here: the user asked for exactly this one.
 * @returns {{state, count: number}} count: codes taken out
 */
export function removeFromTerritory(state, id, plzs) {
  const keys = postalKeys(plzs);
  const i = indexOf(state, id);
  const t = state.gebiete[i];
  const rest = t.plzs.filter((k) => !keys.has(k));
  if (rest.length === t.plzs.length) return { state, count: 0 };
  const gebiete = state.gebiete.slice();
  gebiete[i] = { ...t, plzs: rest };
  return { state: { ...state, gebiete }, count: t.plzs.length - rest.length };
}

/** Dissolves one territory: its codes stay on the map, the grouping goes. */
export function deleteTerritory(state, id) {
  indexOf(state, id);
  return {
    ...state,
    beschriftungPos: withoutLabels(state, [id]),
    gebiete: state.gebiete.filter((t) => t.id !== id),
  };
}

export function dissolveAllTerritories(state) {
  return {
    ...state,
    beschriftungPos: withoutLabels(state, state.gebiete.map((t) => t.id)),
    gebiete: [],
  };
}

/**
 * Merges territory `fromId` into `intoId` (the table view's rename onto a
 * name that another territory bears): its codes move, it goes.
 */
export function mergeTerritory(state, fromId, intoId) {
  if (fromId === intoId) return state;
  const from = state.gebiete[indexOf(state, fromId)];
  indexOf(state, intoId);
  return addToTerritory(deleteTerritory(state, fromId), intoId, from.plzs).state;
}

/** Renames or recolours a territory: {name?, farbe?}; an invalid colour is an error. */
export function updateTerritory(state, id, patch) {
  const i = indexOf(state, id);
  const t = { ...state.gebiete[i] };
  if (patch.name !== undefined) t.name = String(patch.name).trim() || t.name;
  if (patch.farbe !== undefined) {
    const c = normaliseColour(patch.farbe);
    if (!c) throw new Error("Ungültige Farbe.");
    t.farbe = c;
  }
  const gebiete = state.gebiete.slice();
  gebiete[i] = t;
  return { ...state, gebiete };
}

/** Case- and blank-insensitive name comparison form. */
export const nameKey = (name) => String(name).trim().toLocaleLowerCase("de");

/** The territory whose name matches, or undefined. */
export function territoryByName(state, name) {
  const key = nameKey(name);
  return state.gebiete.find((t) => nameKey(t.name) === key);
}

/**
 * {population, partial} of a set of postal keys: inhabitants sum position 3
 * of the geodata (German carrier units); Austrian and Swiss keys carry none
 * and make the figure partial.
 */
export function plzStats(plzs, lookup) {
  let population = 0;
  let partial = false;
  for (const key of plzs) {
    if (key[0] === "A" || key[0] === "C") partial = true;
    else population += lookup.population(key);
  }
  return { population, partial };
}

/** Stats of the territory at list position `index`; undefined past the end. */
export function groupStats(state, index, lookup) {
  if (!Number.isInteger(index) || index < 0 || index >= state.gebiete.length) return undefined;
  return plzStats(state.gebiete[index].plzs, lookup);
}
