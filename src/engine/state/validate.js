// Reading a map state from outside (project file, autosave, snapshot,
// baked object): either a complete normalised copy or a German error, so
// that a state that cannot be applied leaves the current one untouched.
//
// Missing members take their defaults (files of older versions), unknown
// members are dropped, numbers outside a control's range are clamped to
// it; a member of the wrong kind is an error.
import { BASEMAP_IDS, BACKGROUNDS, COLOUR_MODES, SYMBOLS, RANGES, defaultState, NEUTRAL_TERRITORY_COLOUR } from "./defaults.js";
import { normaliseColour } from "./colours.js";
import { isPostalKey } from "./keys.js";
import { emptyDict } from "./dict.js";

export class StateError extends Error {
  constructor(detail) {
    super("Ungültiger Kartenstand: " + detail);
    this.name = "StateError";
  }
}

const isObject = (v) => v !== null && typeof v === "object" && !Array.isArray(v);
const fail = (detail) => {
  throw new StateError(detail);
};
const q = (path) => `„${path}“`;

function bool(v, def, path) {
  if (v === undefined) return def;
  if (typeof v !== "boolean") fail(`${q(path)} ist kein Wahrheitswert.`);
  return v;
}

function finite(v, path) {
  if (typeof v !== "number" || !Number.isFinite(v)) fail(`${q(path)} ist keine endliche Zahl.`);
  return v;
}

/** Snaps to the control's steps inside its range. */
export function snapToRange(v, [min, max, step]) {
  const c = Math.min(max, Math.max(min, v));
  const snapped = min + Math.round((c - min) / step) * step;
  return Number(Math.min(max, snapped).toFixed(4));
}

function ranged(v, range, path) {
  if (v === undefined) return range[3];
  return snapToRange(finite(v, path), range);
}

function optionalNumber(v, path) {
  if (v === undefined || v === null) return null;
  return finite(v, path);
}

function oneOf(v, def, allowed, path) {
  if (v === undefined) return def;
  if (!allowed.includes(v)) fail(`${q(path)} hat den unbekannten Wert ${JSON.stringify(String(v)).slice(0, 60)}.`);
  return v;
}

function colour(v, def, path) {
  if (v === undefined) return def;
  const c = normaliseColour(v);
  if (!c) fail(`${q(path)} ist keine Farbe (#rrggbb).`);
  return c;
}

function text(v, def, path) {
  if (v === undefined || v === null) return def;
  if (typeof v !== "string") fail(`${q(path)} ist kein Text.`);
  return v;
}

function section(obj, name) {
  const v = obj[name];
  if (v === undefined) return {};
  if (!isObject(v)) fail(`${q(name)} ist kein Objekt.`);
  return v;
}

function list(obj, name) {
  const v = obj[name];
  if (v === undefined) return [];
  if (!Array.isArray(v)) fail(`${q(name)} ist keine Liste.`);
  return v;
}

// Ids are positive whole numbers: sites name their group by id and
// readers compare with strict equality, so one type for all.
function id(v, path) {
  if (!Number.isSafeInteger(v) || v < 1) fail(`${q(path)} ist keine gültige Id (ganze Zahl ab 1).`);
  return v;
}

const MAX_KEY = 300;
function dictKey(key, path) {
  if (!key || key.length > MAX_KEY) fail(`${q(path)} enthält einen ungültigen Schlüssel.`);
  return key;
}

/** One entry of `flaechen`, or null when it holds nothing. */
export function unitEntry(v, path) {
  // A value alone may stand as the number (the compact form written out).
  if (typeof v === "number") return { wert: finite(v, path), beschreibung: "", farbe: "" };
  if (!isObject(v)) fail(`${q(path)} ist kein Objekt.`);
  const wert = v.wert === undefined || v.wert === null ? null : finite(v.wert, path + ".wert");
  const beschreibung = text(v.beschreibung, "", path + ".beschreibung");
  const farbe = v.farbe === undefined || v.farbe === null || v.farbe === "" ? "" : colour(v.farbe, "", path + ".farbe");
  if (wert === null && beschreibung === "" && farbe === "") return null;
  return { wert, beschreibung, farbe };
}

function unitData(v) {
  const out = emptyDict();
  if (v === undefined) return out;
  if (!isObject(v)) fail(`${q("flaechen")} ist kein Objekt.`);
  for (const key of Object.keys(v).sort()) {
    dictKey(key, "flaechen");
    const e = unitEntry(v[key], `flaechen.${key}`);
    if (e) out[key] = e;
  }
  return out;
}

function labelPositions(v) {
  const out = emptyDict();
  if (v === undefined) return out;
  if (!isObject(v)) fail(`${q("beschriftungPos")} ist kein Objekt.`);
  for (const key of Object.keys(v).sort()) {
    dictKey(key, "beschriftungPos");
    const p = v[key];
    const path = `beschriftungPos.${key}`;
    if (!Array.isArray(p) || p.length !== 2) fail(`${q(path)} ist kein Punkt [x, y].`);
    out[key] = [Math.round(finite(p[0], path)), Math.round(finite(p[1], path))];
  }
  return out;
}

function territories(items, warnings, hasPlz) {
  const seenIds = new Set();
  const owner = new Map(); // postal key -> name of the territory that keeps it
  let moved = 0;
  let unknown = 0;
  const out = items.map((t, i) => {
    const path = `gebiete[${i}]`;
    if (!isObject(t)) fail(`${q(path)} ist kein Objekt.`);
    const tid = id(t.id, path + ".id");
    if (seenIds.has(tid)) fail(`Gebiet-Id ${tid} kommt doppelt vor.`);
    seenIds.add(tid);
    const name = text(t.name, "", path + ".name");
    if (!Array.isArray(t.plzs)) fail(`${q(path + ".plzs")} ist keine Liste.`);
    const plzs = [];
    for (const key of t.plzs) {
      if (!isPostalKey(key)) fail(`${q(path + ".plzs")} enthält keinen Postleitzahl-Schlüssel: ${JSON.stringify(key)?.slice(0, 40)}.`);
      if (hasPlz && !hasPlz(key)) {
        unknown++;
        continue;
      }
      // A postal code belongs to one territory at most: the first in list
      // order keeps it.
      const first = owner.get(key);
      if (first !== undefined) {
        if (first !== tid) moved++;
        continue;
      }
      owner.set(key, tid);
      plzs.push(key);
    }
    plzs.sort();
    return {
      id: tid,
      name,
      plzs,
      farbe: colour(t.farbe, NEUTRAL_TERRITORY_COLOUR, path + ".farbe"),
      wert: optionalNumber(t.wert, path + ".wert"),
      beschreibung: text(t.beschreibung, "", path + ".beschreibung"),
    };
  });
  if (moved) warnings.push(`${moved} Postleitzahl(en) standen in mehreren Gebieten und bleiben beim ersten.`);
  if (unknown) warnings.push(`${unknown} unbekannte Postleitzahl(en) in Gebieten wurden entfernt.`);
  return out;
}

function groups(items) {
  const seen = new Set();
  return items.map((g, i) => {
    const path = `gruppen[${i}]`;
    if (!isObject(g)) fail(`${q(path)} ist kein Objekt.`);
    const gid = id(g.id, path + ".id");
    if (seen.has(gid)) fail(`Gruppen-Id ${gid} kommt doppelt vor.`);
    seen.add(gid);
    return {
      id: gid,
      name: text(g.name, "", path + ".name"),
      symbol: oneOf(g.symbol, SYMBOLS[0], SYMBOLS, path + ".symbol"),
      farbe: colour(g.farbe, "#e9823d", path + ".farbe"),
      groesse: ranged(g.groesse, RANGES.dgSize, path + ".groesse"),
      sichtbar: bool(g.sichtbar, true, path + ".sichtbar"),
    };
  });
}

// A site's postal code as users write it; its digits are the code's digits.
const SITE_PLZ = /^(?:[A-Za-z]{1,2}-?)?\d{4,5}$/;

function coordinate(v, limit, path) {
  const n = optionalNumber(v, path);
  if (n !== null && Math.abs(n) > limit) fail(`${q(path)} liegt außerhalb von ±${limit}°.`);
  return n;
}

function sites(items, groupIds) {
  const seen = new Set();
  return items.map((s, i) => {
    const path = `orte[${i}]`;
    if (!isObject(s)) fail(`${q(path)} ist kein Objekt.`);
    const sid = id(s.id, path + ".id");
    if (seen.has(sid)) fail(`Standort-Id ${sid} kommt doppelt vor.`);
    seen.add(sid);
    const g = id(s.g, path + ".g");
    if (!groupIds.has(g)) fail(`Standort ${sid} gehört zu keiner vorhandenen Gruppe (g = ${g}).`);
    const plz = text(s.plz, "", path + ".plz").trim();
    if (plz && !SITE_PLZ.test(plz)) fail(`${q(path + ".plz")} ist keine Postleitzahl.`);
    const radius = optionalNumber(s.radius, path + ".radius");
    if (radius !== null && radius < 0) fail(`${q(path + ".radius")} ist negativ.`);
    const lon = coordinate(s.lon, 180, path + ".lon");
    const lat = coordinate(s.lat, 90, path + ".lat");
    if ((lon === null) !== (lat === null)) fail(`${q(path)}: Längen- und Breitengrad nur zusammen.`);
    return { id: sid, g, plz, name: text(s.name, "", path + ".name"), lon, lat, radius: radius || null };
  });
}

/**
 * @param {unknown} obj a map state as plain data
 * @param {{hasPlz?: (key: string) => boolean}} [options] with hasPlz,
 *   postal keys the geodata does not know are dropped from territories
 * @returns {{state: object, warnings: string[]}} a normalised copy in the
 *   member order of defaultState, and notes for the user on what was mended
 * @throws {StateError} with a German message when the state is unusable
 */
export function readState(obj, options = {}) {
  if (!isObject(obj)) fail("kein Objekt.");
  const d = defaultState();
  const warnings = [];
  const laender = section(obj, "laender");
  const verlauf = section(obj, "verlauf");
  const klassen = section(obj, "klassen");
  const linien = section(obj, "linien");
  const lbl = section(obj, "beschriftung");
  const sa = section(obj, "standortAnzeige");
  const eb = section(obj, "ebenen");

  const anzahl = ranged(klassen.anzahl, RANGES.clN, "klassen.anzahl");
  const rawBounds = klassen.grenzen === undefined ? [] : klassen.grenzen;
  if (!Array.isArray(rawBounds)) fail(`${q("klassen.grenzen")} ist keine Liste.`);
  const grenzen = [];
  for (let i = 0; i < anzahl; i++) grenzen.push(optionalNumber(rawBounds[i], `klassen.grenzen[${i}]`));
  const rawColours = klassen.farben === undefined ? [] : klassen.farben;
  if (!Array.isArray(rawColours)) fail(`${q("klassen.farben")} ist keine Liste.`);
  const farben = [];
  for (let i = 0; i < anzahl; i++) {
    const c = rawColours[i];
    farben.push(c === undefined || c === null || c === "" ? null : colour(c, null, `klassen.farben[${i}]`));
  }

  const gruppen = groups(list(obj, "gruppen"));
  const state = {
    basis: oneOf(obj.basis, d.basis, BASEMAP_IDS, "basis"),
    laender: {
      D: bool(laender.D, true, "laender.D"),
      A: bool(laender.A, true, "laender.A"),
      C: bool(laender.C, true, "laender.C"),
    },
    farbmodus: oneOf(obj.farbmodus, d.farbmodus, COLOUR_MODES, "farbmodus"),
    fuellfarbe: colour(obj.fuellfarbe, d.fuellfarbe, "fuellfarbe"),
    verlauf: {
      von: colour(verlauf.von, d.verlauf.von, "verlauf.von"),
      bis: colour(verlauf.bis, d.verlauf.bis, "verlauf.bis"),
      min: optionalNumber(verlauf.min, "verlauf.min"),
      max: optionalNumber(verlauf.max, "verlauf.max"),
      auto: bool(verlauf.auto, true, "verlauf.auto"),
    },
    klassen: { anzahl, grenzen, farben },
    linien: {
      breite: ranged(linien.breite, RANGES.lineW, "linien.breite"),
      farbe: colour(linien.farbe, d.linien.farbe, "linien.farbe"),
      deckkraft: ranged(linien.deckkraft, RANGES.lineO, "linien.deckkraft"),
    },
    hintergrund: oneOf(obj.hintergrund, d.hintergrund, BACKGROUNDS, "hintergrund"),
    beschriftung: {
      gebiet: bool(lbl.gebiet, false, "beschriftung.gebiet"),
      wert: bool(lbl.wert, false, "beschriftung.wert"),
      beschreibung: bool(lbl.beschreibung, false, "beschriftung.beschreibung"),
      groesse: ranged(lbl.groesse, RANGES.lblSize, "beschriftung.groesse"),
      farbe: colour(lbl.farbe, d.beschriftung.farbe, "beschriftung.farbe"),
      kontur: bool(lbl.kontur, true, "beschriftung.kontur"),
    },
    standortAnzeige: {
      beschriftung: bool(sa.beschriftung, true, "standortAnzeige.beschriftung"),
      legende: bool(sa.legende, true, "standortAnzeige.legende"),
    },
    ebenen: {
      aqua: bool(eb.aqua, false, "ebenen.aqua"),
      rivers: bool(eb.rivers, false, "ebenen.rivers"),
      roadsP: bool(eb.roadsP, false, "ebenen.roadsP"),
      roadsS: bool(eb.roadsS, false, "ebenen.roadsS"),
      cities: bool(eb.cities, false, "ebenen.cities"),
      staedte: ranged(eb.staedte, RANGES.lyCityN, "ebenen.staedte"),
      strassenBreite: ranged(eb.strassenBreite, RANGES.lyRoadW, "ebenen.strassenBreite"),
      landesgrenzen: bool(eb.landesgrenzen, false, "ebenen.landesgrenzen"),
    },
    flaechen: unitData(obj.flaechen),
    beschriftungPos: labelPositions(obj.beschriftungPos),
    gebiete: territories(list(obj, "gebiete"), warnings, options.hasPlz),
    gruppen,
    orte: sites(list(obj, "orte"), new Set(gruppen.map((g) => g.id))),
  };
  return { state, warnings };
}

/** readState without the notes: the normalised copy, or a StateError. */
export function validateState(obj, options) {
  return readState(obj, options).state;
}
