// Derived data for the page's start: the outlines of the base map the page
// opens with (plz2, every country on, no territory), dissolved here from
// the geodata set by the engine's own code, each point with the count of
// detail levels that keep it, and the bounding box of every postal-code
// unit. The engine draws its first map from them and decodes the geodata's
// rings only later (src/engine/geometry/start-outlines.js). The geodata set
// itself stays as it is: this is a separate object of the engine script.
//
// Only the coarse levels are carried: the whole map in any window up to
// 2560 by 1440 pixels, and a step closer in most, draws at one of them.
// Finer detail waits for the decoded rings; carrying it would more than
// double the script that every start reads.
import { encode } from "../../src/geo/codec.js";
import { loadGeodata } from "../../src/engine/state/geodata.js";
import { buildBaseMap } from "../../src/engine/state/basemaps.js";
import { buildEdgeIndex } from "../../src/engine/geometry/edge-index.js";
import { createDissolver } from "../../src/engine/geometry/outline.js";
import { runWeights, keptPositions } from "../../src/engine/geometry/simplify-runs.js";
import { encodeBoxes, keepChar } from "../../src/engine/geometry/start-outlines.js";
import { levelFor } from "../../src/engine/render/detail-levels.js";

export const START_BASIS = "plz2";
// The coarsest level the detail switch ever draws, and the finest carried.
const MAX_LEVEL = levelFor(Infinity);
export const START_MIN_LEVEL = 5;

/** @param {object} raw the geodata set, parsed */
export function buildStartOutlines(raw) {
  const geo = loadGeodata(raw);
  const index = buildEdgeIndex(geo);
  // Border runs at once (no idle time in a build): the same rings as counting.
  const dissolver = createDissolver(index, { runsAbove: 0 });
  const weight = runWeights(index, geo);
  const base = buildBaseMap(geo, START_BASIS, { D: true, A: true, C: true }, null);
  let out = new Int32Array(1024);
  const groups = [];
  for (let g = 0; g < base.count; g++) {
    const from = base.memberStart[g], to = base.memberStart[g + 1];
    for (let j = from + 1; j < to; j++) {
      if (base.members[j] !== base.members[j - 1] + 1) throw new Error(`start outlines: ${base.keys[g]} is no run of units`);
    }
    // The rings as vertex numbers, as the outline writer walks them: a
    // single unit is its stored rings.
    const rings = [];
    if (to - from === 1) {
      const u = base.members[from];
      for (let r = geo.unitRingStart[u]; r < geo.unitRingStart[u + 1]; r++) {
        rings.push(index.pointVertex.slice(geo.ringStart[r], geo.ringStart[r + 1]));
      }
    } else {
      dissolver.dissolve(base.members, from, to, (ids, s, e) => rings.push(ids.slice(s, e)));
    }
    const group = { first: base.members[from], count: to - from, rings: [], keep: [] };
    for (const ids of rings) {
      // Levels nest: a point kept at a level is kept at every finer one.
      const levels = new Uint8Array(ids.length);
      for (let level = 0; level <= MAX_LEVEL; level++) {
        const k = keptPositions(ids, 0, ids.length, weight, 2 ** level, out);
        out = k.out;
        for (let i = 0; i < k.n; i++) {
          if (levels[k.out[i]] !== level) throw new Error(`start outlines: levels of ${base.keys[g]} do not nest`);
          levels[k.out[i]] = level + 1;
        }
      }
      // The points that some carried level keeps.
      const flat = [];
      let keep = "";
      for (let i = 0; i < ids.length; i++) {
        if (levels[i] <= START_MIN_LEVEL) continue;
        flat.push(index.vx[ids[i]], index.vy[ids[i]]);
        keep += keepChar(levels[i]);
      }
      group.rings.push(encode(Int32Array.from(flat)));
      group.keep.push(keep);
    }
    groups.push(group);
  }
  return { units: geo.keys.length, minLevel: START_MIN_LEVEL, boxes: encodeBoxes(geo.bbox), groups };
}
