// Places of the geodata for the unified search: one place per place name
// and country, with its postal keys.
import { norm, countryCode, keyDigits, plzCount } from "./text.js";

/**
 * The place index of a geodata `plz` object: [{name, country, plzs,
 * normName}] in the order in which each name and country first occurs.
 * A stored text that joins several names is one place; empty names are
 * skipped; without geodata the index is empty.
 */
export function buildPlaceIndex(plz) {
  const places = new Map();
  for (const key in plz ?? {}) {
    const name = plz[key]?.[0];
    if (!name) continue;
    const country = countryCode(key, plz);
    const id = country + "\u0000" + name;
    let place = places.get(id);
    if (!place) {
      place = { name, country, plzs: [], normName: norm(name) };
      places.set(id, place);
    }
    place.plzs.push(key);
  }
  return [...places.values()];
}

/** Whether a normalised query is looked up among places: two characters or more, not digits alone. */
export const isPlaceQuery = (query) => query.length >= 2 && !/^\d+$/.test(query);

/**
 * "Ort" results for a normalised query: names beginning with it, and from
 * three characters on names containing it. An exact name ranks first,
 * then a beginning, then a match inside.
 */
export function placeResults(index, query) {
  const results = [];
  for (const place of index) {
    const begins = place.normName.startsWith(query);
    if (!begins && !(query.length >= 3 && place.normName.includes(query))) continue;
    const n = place.plzs.length;
    results.push({
      kind: "Ort",
      icon: "pin",
      label: place.name,
      meta: `${place.country} · ${n > 1 ? plzCount(n) : keyDigits(place.plzs[0])}`,
      priority: place.normName === query ? 2 : begins ? 3 : 4,
      size: n,
      unitKeys: [],
      plzs: place.plzs,
    });
  }
  return results;
}
