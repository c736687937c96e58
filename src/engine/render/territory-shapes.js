// Territory shapes: one merged outline per territory, dissolved from its
// postal-code units of the countries shown, with the same edge index as the
// base map's units. Outlines are kept per territory while its postal codes
// (the same array: state operations share unchanged territories) and the
// countries stay the same, so a change of one territory redraws one shape.
import { COUNTRIES } from "../state/geodata.js";

/** @param outlines the outline writer of detail-levels.js */
export function createTerritoryShapes(geo, outlines) {
  let cache = new Map(); // territory id -> {plzs, countries, members, d, bbox}

  function membersOf(plzs, on) {
    const list = [];
    for (const key of plzs) {
      const i = geo.index.get(key);
      if (i !== undefined && on[COUNTRIES[geo.country[i]]]) list.push(i);
    }
    list.sort((a, b) => a - b);
    return Int32Array.from(list);
  }

  function bboxOf(members) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const i of members) {
      x0 = Math.min(x0, geo.bbox[4 * i]);
      y0 = Math.min(y0, geo.bbox[4 * i + 1]);
      x1 = Math.max(x1, geo.bbox[4 * i + 2]);
      y1 = Math.max(y1, geo.bbox[4 * i + 3]);
    }
    return [x0, y0, x1, y1];
  }

  /**
   * The shapes of the territories with a postal code on the map, in list
   * order: [{territory, members (geo indices), d (path data), bbox}].
   */
  function shapes(gebiete, on) {
    const countries = COUNTRIES.filter((c) => on[c]).join("");
    const next = new Map();
    const out = [];
    for (const t of gebiete) {
      let entry = cache.get(t.id);
      if (!entry || entry.plzs !== t.plzs || entry.countries !== countries) {
        const members = membersOf(t.plzs, on);
        entry = { plzs: t.plzs, countries, members, d: members.length ? outlines.text(members) : "", bbox: bboxOf(members) };
      }
      next.set(t.id, entry);
      if (entry.members.length) out.push({ territory: t, members: entry.members, d: entry.d, bbox: entry.bbox });
    }
    cache = next;
    return out;
  }

  return { shapes };
}
