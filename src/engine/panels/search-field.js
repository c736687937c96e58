// Enter in the search field `suche`: the typed text is looked up among
// postal codes, place names and territory names; what is found is selected
// on the map and zoomed to. The studio shell's search list takes Enter
// itself while it lists results, so the engine sees only the keys it lets
// through; the engine listens on the field in the bubbling phase.
import { PREFIX_COUNTRY } from "../state/keys.js";
import { $ } from "../../common/dom.js";
import { foundNames, nothingFound, onNoShownArea, areasSelected } from "./texts.js";

const G = globalThis;

const CODE_LENGTH = { D: 5, A: 4, C: 4 };
const WRITTEN_CODE = /^(?:(DE|D|AT|A|CH|C|FL|LI)-?)?(\d{1,5})$/;
// Liechtenstein's codes are "C" keys of its own state (index 51 of `bl`).
const LIECHTENSTEIN_PREFIX = new Set(["FL", "LI"]);
const LIECHTENSTEIN_STATE = 51;

/**
 * Postal keys a typed code names: German codes bare, Austrian after "A-",
 * Swiss and Liechtenstein ones after "CH-", Liechtenstein's alone after
 * "FL-" or "LI-", each a prefix of the code. Four bare digits that begin no
 * German code may be an Austrian or Swiss code typed without its prefix.
 * @param {(key: string) => boolean} [inLiechtenstein] tells Liechtenstein's keys
 * @returns {string[]|null} null when the text is no postal code at all
 */
export function postalKeysFor(text, keys, inLiechtenstein = () => false) {
  const m = WRITTEN_CODE.exec(text.replace(/\s+/g, "").toUpperCase());
  if (!m) return null;
  const country = PREFIX_COUNTRY[m[1] ?? "D"];
  const digits = m[2];
  if (digits.length > CODE_LENGTH[country]) return [];
  const head = country + digits;
  const only = LIECHTENSTEIN_PREFIX.has(m[1]) ? inLiechtenstein : () => true;
  const found = keys.filter((k) => k.startsWith(head) && only(k));
  if (!found.length && !m[1] && digits.length === 4) return keys.filter((k) => k === "A" + digits || k === "C" + digits);
  return found;
}

// Two foldings of a name: the light one drops case and accents
// ("München" ~ "munchen"); the heavy one also takes "ue" for "ü" as users
// without umlaut keys write it ("Muenchen"). The heavy one is tried only
// where the light one finds nothing, since it lets a few names collide.
const light = (s) => String(s).toLocaleLowerCase("de").replace(/ß/g, "ss").normalize("NFD").replace(/[\u0300-\u036f]/g, "").trim();
const heavy = (s) => light(s).replace(/ae/g, "a").replace(/oe/g, "o").replace(/ue/g, "u");

// How well a name answers the query, best first; Infinity for no match.
function matchLevel(l, h, q) {
  if (l === q.light) return 0;
  if (h === q.heavy) return 1;
  if (q.light.length >= 2 && l.startsWith(q.light)) return 2;
  if (q.heavy.length >= 2 && h.startsWith(q.heavy)) return 3;
  if (q.light.length >= 3 && l.includes(q.light)) return 4;
  if (q.heavy.length >= 3 && h.includes(q.heavy)) return 5;
  return Infinity;
}

// Places: each name with its two foldings and the indices of its
// postal-code units; built on first use, the geodata never changes.
const placeIndices = new WeakMap();
function placeIndex(geo) {
  let places = placeIndices.get(geo);
  if (places) return places;
  const byName = new Map();
  for (let i = 0; i < geo.keys.length; i++) {
    const name = geo.names[i];
    if (!name) continue;
    if (!byName.has(name)) byName.set(name, { name, l: light(name), h: heavy(name), indices: [] });
    byName.get(name).indices.push(i);
  }
  places = [...byName.values()];
  placeIndices.set(geo, places);
  return places;
}

/** The drawn units that hold these postal-code units (territory shapes included). */
function drawnUnitsOf(engine, indices) {
  const base = engine.base;
  const keys = new Set();
  const inTerritory = [];
  for (const i of indices) {
    const g = base.plzGroup[i];
    if (g >= 0) keys.add(base.keys[g]);
    else inTerritory.push(i);
  }
  if (inTerritory.length) {
    const wanted = new Set(inTerritory);
    for (const [key, s] of engine.territories()) if (s.members.some((i) => wanted.has(i))) keys.add(key);
  }
  return keys;
}

/** The territories and places that answer the typed name best; all of them where several answer alike. */
function bestNameHits(text, territories, places) {
  const q = { light: light(text), heavy: heavy(text) };
  if (!q.light) return [];
  let best = Infinity;
  let hits = [];
  const consider = (level, hit) => {
    if (level < best) {
      best = level;
      hits = [hit];
    } else if (level === best && level < Infinity) hits.push(hit);
  };
  for (const t of territories) consider(matchLevel(light(t.name), heavy(t.name), q), { territory: t });
  for (const p of places) consider(matchLevel(p.l, p.h, q), p);
  return hits;
}

// What the name hits cover: a shown territory as its shape, one that is
// not shown by its postal codes.
function foundOfNames(engine, hits) {
  const geo = engine.geo;
  const indices = [];
  const keys = new Set();
  const names = [];
  for (const h of hits) {
    if (h.territory) {
      const key = "G:" + h.territory.id;
      const shape = engine.territories().get(key);
      if (shape) {
        keys.add(key);
        indices.push(...shape.members);
      } else {
        for (const p of h.territory.plzs) {
          const i = geo.index.get(p);
          if (i !== undefined) indices.push(i);
        }
      }
      names.push(h.territory.name);
    } else {
      indices.push(...h.indices);
      names.push(h.name);
    }
  }
  for (const key of drawnUnitsOf(engine, indices)) keys.add(key);
  return { what: foundNames(names), indices, keys };
}

/** @returns {{what: string, indices: number[], keys: Set<string>}|null} */
function find(engine, text) {
  const geo = engine.geo;
  const codes = postalKeysFor(text, geo.keys, (k) => geo.bl[geo.index.get(k)] === LIECHTENSTEIN_STATE);
  if (codes) {
    const indices = codes.map((k) => geo.index.get(k));
    return indices.length ? { what: `PLZ ${text}`, indices, keys: drawnUnitsOf(engine, indices) } : null;
  }
  const hits = bestNameHits(text, engine.state.gebiete, placeIndex(geo));
  return hits.length ? foundOfNames(engine, hits) : null;
}

function search(engine, text) {
  const found = find(engine, text);
  if (!found) {
    G.k(nothingFound(text));
    return;
  }
  engine.zoomToPlz(found.indices.map((i) => engine.geo.keys[i]));
  if (!found.keys.size) {
    G.k(onNoShownArea(found.what));
    return;
  }
  engine.selectKeys([...found.keys], "replace");
  G.k(areasSelected(found.what, found.keys.size));
}

export function installSearchField(engine) {
  $("suche").addEventListener("keydown", (e) => {
    if (e.key !== "Enter" || e.isComposing || e.defaultPrevented) return;
    const text = e.target.value.trim();
    if (!text) return;
    e.preventDefault();
    search(engine, text);
  });
}
