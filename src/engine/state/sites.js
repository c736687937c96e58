// Site groups and sites. A site belongs to exactly one group (`g` is the
// group's id, compared with strict equality); deleting a group deletes its
// sites. Positions are degrees of longitude and latitude; a site with a
// postal code and no coordinates stands where the engine places that code.
import { SYMBOLS, RANGES, DEFAULT_GROUP_NAME } from "./defaults.js";
import { normaliseColour, PALETTE } from "./colours.js";
import { snapToRange } from "./validate.js";
import { nameKey } from "./territories.js";
import { nextId, NO_IDS } from "./ids.js";
import { plzDisplay, isPostalKey } from "./keys.js";

function groupFields(base, patch) {
  const g = { ...base };
  if (patch.name !== undefined) g.name = String(patch.name).trim() || base.name;
  if (patch.symbol !== undefined) {
    if (!SYMBOLS.includes(patch.symbol)) throw new Error("Unbekanntes Symbol.");
    g.symbol = patch.symbol;
  }
  if (patch.farbe !== undefined) {
    const c = normaliseColour(patch.farbe);
    if (!c) throw new Error("Ungültige Farbe.");
    g.farbe = c;
  }
  if (patch.groesse !== undefined) {
    if (!Number.isFinite(patch.groesse)) throw new Error("Die Größe ist keine Zahl.");
    g.groesse = snapToRange(patch.groesse, RANGES.dgSize);
  }
  if (patch.sichtbar !== undefined) g.sichtbar = !!patch.sichtbar;
  return g;
}

/**
 * A new group; without a name "Gruppe <id>", symbol and colour taken in turn.
 * `given`: the highest ids given so far (state/ids.js).
 */
export function addGroup(state, patch = {}, given = NO_IDS) {
  const id = nextId(state.gruppen, given.gruppen);
  const base = {
    id,
    name: `Gruppe ${id}`,
    symbol: SYMBOLS[(id - 1) % SYMBOLS.length],
    farbe: PALETTE[(id + 1) % PALETTE.length],
    groesse: RANGES.dgSize[3],
    sichtbar: true,
  };
  const group = groupFields(base, patch);
  return { state: { ...state, gruppen: [...state.gruppen, group] }, group };
}

/** The group of that name (any case), created when missing. */
export function ensureGroup(state, name, given = NO_IDS) {
  const wanted = String(name ?? "").trim() || DEFAULT_GROUP_NAME;
  const found = state.gruppen.find((g) => nameKey(g.name) === nameKey(wanted));
  if (found) return { state, group: found, created: false };
  return { ...addGroup(state, { name: wanted }, given), created: true };
}

function groupIndex(state, id) {
  const i = state.gruppen.findIndex((g) => g.id === id);
  if (i < 0) throw new Error("Diese Gruppe gibt es nicht mehr.");
  return i;
}

export function updateGroup(state, id, patch) {
  const i = groupIndex(state, id);
  const gruppen = state.gruppen.slice();
  gruppen[i] = groupFields(gruppen[i], patch);
  return { ...state, gruppen };
}

/** Deletes the group together with its sites. */
export function deleteGroup(state, id) {
  groupIndex(state, id);
  return { ...state, gruppen: state.gruppen.filter((g) => g.id !== id), orte: state.orte.filter((s) => s.g !== id) };
}

function coordinate(v, limit, what) {
  if (v === null || v === undefined) return null;
  if (!Number.isFinite(v) || Math.abs(v) > limit) throw new Error(`${what} ist keine gültige Koordinate.`);
  return Math.round(v * 1e6) / 1e6;
}

function siteFields(state, base, patch) {
  const s = { ...base };
  if (patch.g !== undefined) {
    groupIndex(state, patch.g);
    s.g = patch.g;
  }
  // Postal keys are written as users write codes ("A-1010"): the digits
  // are the code's digits, and the country stays visible.
  if (patch.plzKey !== undefined) {
    // Only a postal key gives the written form its code's digits; anything
    // else would be cut into a wrong code without a word.
    if (patch.plzKey && !isPostalKey(patch.plzKey)) throw new Error(`„${patch.plzKey}“ ist kein Postleitzahl-Schlüssel.`);
    s.plz = patch.plzKey ? plzDisplay(patch.plzKey) : "";
  }
  if (patch.name !== undefined) s.name = String(patch.name);
  if (patch.lon !== undefined || patch.lat !== undefined) {
    const lon = coordinate(patch.lon ?? null, 180, "Längengrad");
    const lat = coordinate(patch.lat ?? null, 90, "Breitengrad");
    if ((lon === null) !== (lat === null)) throw new Error("Längen- und Breitengrad nur zusammen angeben.");
    s.lon = lon;
    s.lat = lat;
  }
  if (patch.radius !== undefined) {
    const r = patch.radius;
    if (r !== null && (!Number.isFinite(r) || r < 0)) throw new Error("Der Umkreis ist keine gültige Zahl.");
    s.radius = r ? Math.round(r * 1000) / 1000 : null;
  }
  if (!s.plz && s.lon === null) throw new Error("Ein Standort braucht eine Postleitzahl oder Koordinaten.");
  return s;
}

/**
 * @param {{g: number, plzKey?: string, name?: string, lon?: number|null,
 *   lat?: number|null, radius?: number|null}} fields
 */
export function addSite(state, fields, given = NO_IDS) {
  // The group is checked here too: a site without one would make the
  // whole state unreadable for snapshots and the autosave.
  groupIndex(state, fields.g);
  const id = nextId(state.orte, given.orte);
  const base = { id, g: fields.g, plz: "", name: "", lon: null, lat: null, radius: null };
  const site = siteFields(state, base, fields);
  return { state: { ...state, orte: [...state.orte, site] }, site };
}

export function updateSite(state, id, patch) {
  const i = state.orte.findIndex((s) => s.id === id);
  if (i < 0) throw new Error("Diesen Standort gibt es nicht mehr.");
  const orte = state.orte.slice();
  orte[i] = siteFields(state, orte[i], patch);
  return { ...state, orte };
}

export function deleteSite(state, id) {
  return { ...state, orte: state.orte.filter((s) => s.id !== id) };
}

export function deleteAllSites(state) {
  return { ...state, orte: [] };
}
