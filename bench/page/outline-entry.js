// Bundled into the outline benchmark's page: the engine's outline building
// and topojson-client's merge over the same groups, in one run.
import { merge } from "topojson-client";
import { loadGeodata } from "../../src/engine/state/geodata.js";
import { buildEdgeIndex } from "../../src/engine/geometry/edge-index.js";
import { createDissolver } from "../../src/engine/geometry/outline.js";
import { buildBaseMap } from "../../src/engine/state/basemaps.js";

globalThis.outlineBench = function (raw, topology, bases, reps) {
  const t0 = performance.now();
  const geo = loadGeodata(raw);
  // The rings are decoded when first read: read them here, as the page
  // does after its first frame.
  if (!geo.coords.length) throw new Error("no rings");
  const t1 = performance.now();
  const index = buildEdgeIndex(geo);
  const t2 = performance.now();
  // The border runs, made at once by a dissolver of its own (the page makes
  // them when idle or for the first large group): one group of one unit
  // shows their cost alone.
  createDissolver(index, { runsAbove: 0 }).dissolve([0], 0, 1, () => {});
  const t3 = performance.now();
  const prepare = { decode: t1 - t0, index: t2 - t1, runs: t3 - t2 };
  const { dissolve } = createDissolver(index);
  const byKey = new Map(topology.objects.units.geometries.map((g) => [g.properties.k, g]));
  const out = { prepare, rows: [] };
  for (const basis of bases) {
    const b = buildBaseMap(geo, basis, { D: true, A: true, C: true });
    const geoms = [];
    for (let g = 0; g < b.count; g++) geoms.push(b.plzLists[g].map((k) => byKey.get(k)));
    let ours = Infinity, theirs = Infinity, ringsOurs = 0, ringsTheirs = 0, first = 0;
    for (let r = 0; r < reps; r++) {
      let t = performance.now();
      let rings = 0;
      for (let g = 0; g < b.count; g++) {
        // Rings as coordinate arrays, as merge gives them.
        dissolve(b.members, b.memberStart[g], b.memberStart[g + 1], (ids, s, e) => {
          const ring = new Int32Array(2 * (e - s));
          for (let i = s; i < e; i++) {
            ring[2 * (i - s)] = index.vx[ids[i]];
            ring[2 * (i - s) + 1] = index.vy[ids[i]];
          }
          rings++;
        });
      }
      if (r === 0) first = performance.now() - t;
      ours = Math.min(ours, performance.now() - t);
      ringsOurs = rings;
      t = performance.now();
      rings = 0;
      for (const list of geoms) {
        const m = merge(topology, list);
        for (const poly of m.coordinates) rings += poly.length;
      }
      theirs = Math.min(theirs, performance.now() - t);
      ringsTheirs = rings;
    }
    out.rows.push({ basis, groups: b.count, ours, first, theirs, ringsOurs, ringsTheirs });
  }
  return out;
};
