// The labels the state asks for, before any is placed: one candidate per
// unit and shown territory with its lines, its point (the unit's label
// point or where the user moved it) and its unit's box.
import { unitData, territoryData } from "../state/index.js";
import { labelLines } from "./label-text.js";
import { ringAreas, largestMember } from "./label-anchors.js";

/** Label points of base maps and territories, worked out once each. */
export function createAnchors(geo) {
  let areas = null;
  const cache = new WeakMap(); // base map or territory members -> anchors

  /** The label point of the largest postal-code area among the members. */
  function anchorOf(members, from, to) {
    areas ??= ringAreas(geo);
    const best = largestMember(members, from, to, areas);
    return [geo.labelX[best], geo.labelY[best]];
  }

  return {
    /** @returns {Int32Array} x, y per unit of the base map */
    ofBase(base) {
      let a = cache.get(base);
      if (!a) {
        a = new Int32Array(2 * base.count);
        for (let g = 0; g < base.count; g++) {
          const [x, y] = anchorOf(base.members, base.memberStart[g], base.memberStart[g + 1]);
          a[2 * g] = x;
          a[2 * g + 1] = y;
        }
        cache.set(base, a);
      }
      return a;
    },
    ofTerritory(members) {
      let a = cache.get(members);
      if (!a) {
        a = anchorOf(members, 0, members.length);
        cache.set(members, a);
      }
      return a;
    },
  };
}

/**
 * @returns {{key: string, lines: string[], x: number, y: number, w: number,
 *   h: number, pinned: boolean}[]} pinned: moved by the user, or a territory
 */
export function labelCandidates(st, base, shown, anchors) {
  const show = st.beschriftung;
  if (!base || !(show.gebiet || show.wert || show.beschreibung)) return [];
  const needData = show.wert || show.beschreibung;
  const points = anchors.ofBase(base);
  const pos = st.beschriftungPos;
  const b = base.bbox;
  const out = [];
  for (let g = 0; g < base.count; g++) {
    const key = base.keys[g];
    const d = needData ? unitData(st, key, base.plzLists[g]) : null;
    const lines = labelLines(show, base.names[g], d?.wert, d?.beschreibung);
    if (!lines.length) continue;
    const moved = pos[key];
    out.push({
      key, lines, pinned: !!moved,
      x: moved ? moved[0] : points[2 * g], y: moved ? moved[1] : points[2 * g + 1],
      w: b[4 * g + 2] - b[4 * g], h: b[4 * g + 3] - b[4 * g + 1],
    });
  }
  for (const [key, s] of shown) {
    const d = needData ? territoryData(st, s.territory, base) : null;
    const lines = labelLines(show, s.territory.name, d?.wert, d?.beschreibung);
    if (!lines.length) continue;
    const [x, y] = pos[key] ?? anchors.ofTerritory(s.members);
    out.push({ key, lines, pinned: true, x, y, w: s.bbox[2] - s.bbox[0], h: s.bbox[3] - s.bbox[1] });
  }
  return out;
}
