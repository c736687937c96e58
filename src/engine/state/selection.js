// The selection: a set of unit keys of the drawn map. The three modes of
// select are plain set operations; the gestures and buttons end in the same
// operations. What a selection holds, adds up to or is made of is read here
// from the geodata and the drawing alone, so it is the same for every caller.
//
// A drawing is {base, shown, territoryOf}: the base map's units
// (basemaps.js), "G:<id>" -> {territory, members, bbox} of the territory
// shapes drawn, and per postal-code unit the id of its territory or -1.
import { COUNTRIES } from "./geodata.js";
import { parsePlzRanges, plzInRanges } from "../geometry/plz-ranges.js";
import { territoryKey, plzStats } from "./index.js";

/** The new selection for `keys` under `mode`; keys outside `drawn` are passed over. */
export function nextSelection(current, keys, mode, drawn) {
  const valid = [];
  for (const k of keys) if (drawn(k)) valid.push(k);
  if (mode === "replace") return new Set(valid);
  const next = new Set(current);
  if (mode === "add") for (const k of valid) next.add(k);
  else if (mode === "remove") for (const k of valid) next.delete(k);
  else throw new RangeError(`unknown selection mode ${mode}`);
  return next;
}

/** Every drawn key not in the selection. */
export function invertedSelection(current, allKeys) {
  const next = new Set();
  for (const k of allKeys) if (!current.has(k)) next.add(k);
  return next;
}

/** Keys of the drawn units and territories holding a postal-code unit for which test(i) holds. */
export function unitsWhere(geo, { base, shown, territoryOf }, test) {
  const out = new Set();
  for (let i = 0; i < geo.keys.length; i++) {
    const g = base.plzGroup[i];
    if (g >= 0) {
      if (test(i)) out.add(base.keys[g]);
    } else if (territoryOf[i] >= 0) {
      const key = territoryKey(territoryOf[i]);
      if (shown.has(key) && test(i)) out.add(key);
    }
  }
  return out;
}

/** The drawn keys in the state (or canton) of option value `value` ("" for none: null). */
export function keysOfState(geo, drawing, value) {
  if (value === "") return null;
  const idx = Number(value);
  return unitsWhere(geo, drawing, (i) => geo.bl[i] === idx);
}

/** The drawn keys in the district of option value `value` ("<country>:<index>"; "" for none: null). */
export function keysOfDistrict(geo, drawing, value) {
  if (value === "") return null;
  const [c, idx] = [value[0], Number(value.slice(2))];
  return unitsWhere(geo, drawing, (i) => geo.lk[i] === idx && geo.keys[i][0] === c);
}

/** {ok: true, keys} of the drawn keys within the postal-code ranges of `text`, or {ok: false, error}. */
export function keysInRanges(geo, drawing, text) {
  const parsed = parsePlzRanges(text);
  if (!parsed.ok) return parsed;
  return { ok: true, keys: unitsWhere(geo, drawing, (i) => plzInRanges(geo.keys[i], parsed.items)) };
}

/** A unit lies in the map box when the label point of one of its postal-code areas does. */
export function keysInBox(geo, drawing, [ax, ay, bx, by]) {
  return unitsWhere(geo, drawing, (i) => geo.labelX[i] >= ax && geo.labelX[i] <= bx && geo.labelY[i] >= ay && geo.labelY[i] <= by);
}

/** Inhabitants of the selection; partial when part of it lies outside Germany (no figures there). */
export function selectionStats(keys, { base, shown }, geo, lookup) {
  let population = 0;
  let partial = false;
  for (const key of keys) {
    const s = shown.get(key);
    if (s) {
      const t = plzStats(s.territory.plzs, lookup);
      population += t.population;
      partial ||= t.partial;
      continue;
    }
    const g = base.groupOf.get(key);
    population += base.pop[g];
    // A unit holds postal codes of one country: its first one tells.
    if (geo.country[base.members[base.memberStart[g]]] !== 0) partial = true;
  }
  return { population, partial };
}

/** Postal keys of the selected units and territories. */
export function selectedPlzs(keys, { base, shown }) {
  const out = [];
  for (const key of keys) {
    const s = shown.get(key);
    if (s) out.push(...s.territory.plzs);
    else out.push(...base.plzLists[base.groupOf.get(key)]);
  }
  return out;
}

/** Names of the selection: the units in map order, then the territories in selection order. */
export function selectedNames(keys, { base, shown }) {
  const groups = [];
  const territories = [];
  for (const key of keys) {
    if (shown.has(key)) territories.push(shown.get(key).territory.name);
    else groups.push(base.groupOf.get(key));
  }
  groups.sort((a, b) => a - b);
  return [...groups.map((g) => base.names[g]), ...territories];
}

/** Keys of the drawn units and territories that hold one of the postal keys. */
export function unitsForPlz(plzs, geo, { base, shown, territoryOf }) {
  const out = new Set();
  for (const p of plzs ?? []) {
    const i = geo.index.get(p);
    if (i === undefined) continue;
    const g = base.plzGroup[i];
    if (g >= 0) out.add(base.keys[g]);
    else if (territoryOf[i] >= 0 && shown.has(territoryKey(territoryOf[i]))) out.add(territoryKey(territoryOf[i]));
  }
  return [...out];
}

/** The map box around the stored postal-code units of `keys`, null when none is known. */
export function boxOfPlz(geo, keys) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const key of keys) {
    const i = geo.index.get(key);
    if (i === undefined) continue;
    x0 = Math.min(x0, geo.bbox[4 * i]);
    y0 = Math.min(y0, geo.bbox[4 * i + 1]);
    x1 = Math.max(x1, geo.bbox[4 * i + 2]);
    y1 = Math.max(y1, geo.bbox[4 * i + 3]);
  }
  return x0 <= x1 ? [x0, y0, x1, y1] : null;
}

const COUNTRY_TAG = { D: "", A: " (AT)", C: " (CH)" };

/**
 * The select-by lists: states and districts that hold postal codes, as
 * {value, text}. States go Germany's first, then Austria's, then the
 * cantons, by name within; districts by name, tagged with their country.
 */
export function selectOptions(geo, raw) {
  const usedBl = new Map();
  for (let i = 0; i < geo.keys.length; i++) usedBl.set(geo.bl[i], geo.keys[i][0]);
  const collator = new Intl.Collator("de");
  const blItems = [...usedBl].map(([idx, c]) => ({ value: String(idx), rank: COUNTRIES.indexOf(c), name: String(raw.bl[idx]), tag: COUNTRY_TAG[c] }));
  blItems.sort((a, b) => a.rank - b.rank || collator.compare(a.name, b.name));

  const lkSeen = new Map();
  for (let i = 0; i < geo.keys.length; i++) {
    const c = geo.keys[i][0];
    const value = c + ":" + geo.lk[i];
    if (!lkSeen.has(value)) lkSeen.set(value, String(raw.lk[geo.lk[i]]) + COUNTRY_TAG[c]);
  }
  const districts = [...lkSeen].map(([value, text]) => ({ value, text }));
  districts.sort((a, b) => collator.compare(a.text, b.text));
  return { states: blItems.map((it) => ({ value: it.value, text: it.name + it.tag })), districts };
}

/**
 * The selection of the drawn map. `marks(previous, next)` shows a change
 * on the paths; `changed()` follows every change made through `set`.
 * @param {{drawing: () => object, isDrawn: (key: string) => boolean,
 *   marks: (previous: Set, next: Set) => void, changed: () => void}} hooks
 */
export function createSelection({ drawing, isDrawn, marks, changed }) {
  let keys = new Set();
  const set = (next) => {
    marks(keys, next);
    keys = next;
    changed();
  };
  return {
    get keys() {
      return keys;
    },
    set,
    select(list, mode = "replace") {
      set(nextSelection(keys, Array.from(list ?? []), mode, isDrawn));
    },
    invert(allKeys) {
      set(invertedSelection(keys, allKeys));
    },
    /** Takes `list` as the selection of the next drawing; nothing is shown yet. */
    replace(list) {
      keys = new Set(list);
    },
    /** After a drawing: units that are still on the map stay selected. */
    keepDrawn() {
      const kept = new Set();
      for (const key of keys) if (isDrawn(key)) kept.add(key);
      keys = kept;
      marks(new Set(), kept);
    },
    plzs: () => selectedPlzs(keys, drawing()),
  };
}
