// Which drawn unit or territory holds a map point, by the stored rings of
// its postal-code units: what clicks and the lasso's fill test go by while
// the paths carry simplified outlines (detail-levels.js).
import { COUNTRIES } from "../state/geodata.js";
import { insideMembers } from "../render/detail-levels.js";
import { plzAt } from "../sites/site-geometry.js";
import { territoryKey } from "../state/index.js";

/**
 * @param {{geo, territoryOf: Int32Array, base: () => object,
 *   territories: () => Map, countriesOn: () => object}} engine the drawn
 *   base map and territory shapes ("G:<id>" -> {members}) at the moment of
 *   the call
 */
export function createStoredHits({ geo, territoryOf, base, territories, countriesOn }) {
  /** Whether the drawn unit or territory `key` holds map point (x, y). */
  function holds(key, x, y) {
    const t = territories().get(key);
    if (t) return insideMembers(geo, t.members, 0, t.members.length, x, y);
    const b = base();
    const g = b.groupOf.get(key);
    return g !== undefined && insideMembers(geo, b.members, b.memberStart[g], b.memberStart[g + 1], x, y);
  }

  return {
    holds,
    /** The drawn key at map point (x, y): `key` when it holds the point, else the holder, or null. */
    keyAt(key, x, y) {
      if (holds(key, x, y)) return key;
      const on = countriesOn();
      const plz = plzAt(geo, x, y, (c) => on[COUNTRIES[c]]);
      if (plz === null) return null;
      const i = geo.index.get(plz);
      const b = base();
      if (b.plzGroup[i] >= 0) return b.keys[b.plzGroup[i]];
      const t = territoryKey(territoryOf[i]);
      return territoryOf[i] >= 0 && territories().has(t) ? t : null;
    },
    /** A fill test for a path element's isPointInFill: the stored rings of its data-k. */
    fillTest(point) {
      return holds(this.getAttribute("data-k"), point.x, point.y);
    },
  };
}
