// Values, descriptions and colours of units and territories, and moved
// label positions.
//
// Units keep their data under their unit key in `flaechen`; a territory
// ("G:" key) keeps its own on the territory. Data imported per postal code
// lands under the postal key, so a coarser unit or a territory without data
// of its own shows what its postal codes hold: the sum of their values, the
// first description and the first colour in key order. Entries of other
// base maps stay untouched while they are not shown.
import { normaliseColour } from "./colours.js";
import { territoryIdOfKey } from "./territories.js";
import { copyDict, emptyDict } from "./dict.js";

const EMPTY = Object.freeze({ wert: null, beschreibung: "", farbe: "" });

function checkedPatch(patch) {
  const out = {};
  if ("wert" in patch) {
    const w = patch.wert;
    if (w !== null && (typeof w !== "number" || !Number.isFinite(w))) throw new Error("Der Wert ist keine Zahl.");
    out.wert = w;
  }
  if ("beschreibung" in patch) out.beschreibung = String(patch.beschreibung ?? "");
  if ("farbe" in patch) {
    const f = patch.farbe;
    if (f === null || f === "") out.farbe = "";
    else {
      const c = normaliseColour(f);
      if (!c) throw new Error("Ungültige Farbe.");
      out.farbe = c;
    }
  }
  return out;
}

function putEntry(dict, key, entry) {
  if (entry.wert === null && entry.beschreibung === "" && entry.farbe === "") delete dict[key];
  else dict[key] = { wert: entry.wert, beschreibung: entry.beschreibung, farbe: entry.farbe };
}

/**
 * Sets members of one unit's or territory's data: {wert?, beschreibung?,
 * farbe?}; null or "" clears a member. A territory's colour cannot be
 * cleared (it is what shows the territory).
 */
export function setData(state, key, patch) {
  return setDataMany(state, [key], patch);
}

/** setData for many keys at once (one copy of the table). */
export function setDataMany(state, keys, patch) {
  const p = checkedPatch(patch);
  let flaechen = null;
  let gebiete = null;
  for (const key of keys) {
    const tid = territoryIdOfKey(key);
    if (tid !== null) {
      gebiete ??= state.gebiete.slice();
      const i = gebiete.findIndex((t) => t.id === tid);
      if (i < 0) continue;
      const t = { ...gebiete[i], ...p };
      if (!t.farbe) t.farbe = gebiete[i].farbe;
      gebiete[i] = t;
      continue;
    }
    flaechen ??= copyDict(state.flaechen);
    putEntry(flaechen, key, { ...EMPTY, ...flaechen[key], ...p });
  }
  return { ...state, flaechen: flaechen ?? state.flaechen, gebiete: gebiete ?? state.gebiete };
}

/**
 * Gives many units and territories a colour each (the random colours):
 * [[key, "#rrggbb"], ...], one copy of the table for all of them.
 */
export function setColours(state, pairs) {
  let flaechen = null;
  let gebiete = null;
  for (const [key, colour] of pairs) {
    const farbe = normaliseColour(colour);
    if (!farbe) throw new Error("Ungültige Farbe.");
    const tid = territoryIdOfKey(key);
    if (tid !== null) {
      gebiete ??= state.gebiete.slice();
      const i = gebiete.findIndex((t) => t.id === tid);
      if (i >= 0) gebiete[i] = { ...gebiete[i], farbe };
      continue;
    }
    flaechen ??= copyDict(state.flaechen);
    putEntry(flaechen, key, { ...EMPTY, ...flaechen[key], farbe });
  }
  return { ...state, flaechen: flaechen ?? state.flaechen, gebiete: gebiete ?? state.gebiete };
}

/** The data a unit shows: its own, else what its postal keys hold. */
export function unitData(state, key, plzs = []) {
  const own = state.flaechen[key];
  if (own) return { ...own, eigen: true };
  return { ...fromPostalKeys(state, plzs, key), eigen: false };
}

/**
 * The data a territory shows: its own value and description, else its
 * codes'. On a map of coarser units (`base`, the current base map) a unit
 * that lies wholly in the territory counts with the data stored under its
 * own key, where it has such, as the unit itself would show it.
 */
export function territoryData(state, territory, base = null) {
  const sub = fromPostalKeys(state, territory.plzs, undefined, wholeUnitsWithData(state, territory.plzs, base));
  return {
    wert: territory.wert ?? sub.wert,
    beschreibung: territory.beschreibung || sub.beschreibung,
    farbe: territory.farbe,
    eigen: territory.wert !== null || territory.beschreibung !== "",
  };
}

// Postal key -> unit key, for the codes of units with data of their own
// whose every postal key is in `plzs`.
function wholeUnitsWithData(state, plzs, base) {
  const unitOf = base?.unitOfPlz;
  if (!unitOf?.size) return null;
  const inside = new Map();
  for (const p of plzs) {
    const u = unitOf.get(p);
    if (u !== undefined && state.flaechen[u]) inside.set(u, (inside.get(u) ?? 0) + 1);
  }
  if (!inside.size) return null;
  const whole = new Map();
  for (const p of plzs) {
    const u = unitOf.get(p);
    if (u !== undefined && inside.get(u) === base.unitSize.get(u)) whole.set(p, u);
  }
  return whole;
}

function fromPostalKeys(state, plzs, self, units = null) {
  let wert = null;
  let beschreibung = "";
  let farbe = "";
  const counted = new Set();
  for (const p of plzs) {
    if (p === self) continue;
    const unit = units?.get(p);
    if (unit !== undefined && counted.has(unit)) continue;
    if (unit !== undefined) counted.add(unit);
    const e = state.flaechen[unit ?? p];
    if (!e) continue;
    if (e.wert !== null) wert = (wert ?? 0) + e.wert;
    if (!beschreibung && e.beschreibung) beschreibung = e.beschreibung;
    if (!farbe && e.farbe) farbe = e.farbe;
  }
  return { wert, beschreibung, farbe };
}

function clearMember(state, member, empty) {
  const flaechen = emptyDict();
  for (const key of Object.keys(state.flaechen)) putEntry(flaechen, key, { ...state.flaechen[key], [member]: empty });
  const gebiete = member === "farbe" ? state.gebiete : state.gebiete.map((t) => (t[member] === empty ? t : { ...t, [member]: empty }));
  return { ...state, flaechen, gebiete };
}

/** "Werte leeren": every value of units and territories. */
export const clearValues = (state) => clearMember(state, "wert", null);
/** "Beschreibungen leeren": every description. */
export const clearDescriptions = (state) => clearMember(state, "beschreibung", "");
/** "Farben neutralisieren": every unit colour; territories keep theirs. */
export const neutralColours = (state) => clearMember(state, "farbe", "");

/** Stores a moved label's position (map units, rounded). */
export function setLabelPosition(state, key, x, y) {
  if (!Number.isFinite(x) || !Number.isFinite(y)) throw new Error("Ungültige Position.");
  const beschriftungPos = copyDict(state.beschriftungPos);
  beschriftungPos[key] = [Math.round(x), Math.round(y)];
  return { ...state, beschriftungPos };
}

export function resetLabelPositions(state) {
  return { ...state, beschriftungPos: emptyDict() };
}
