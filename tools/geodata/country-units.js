// The common steps for one country: project, build the topology, simplify the
// shared arcs, round them, assemble the rings and measure each unit.
// Assumes: the country module's features tile their ground with identical
// shared borders (see countries/); geometry in WGS84 lon/lat. A feature may
// carry `inhabitants` and `area` (the carrier figures of its municipalities);
// otherwise it holds 0 inhabitants and its own area measured here.
import { projectGeometry } from "./projection.js";
import { buildTopology } from "./topology.js";
import { simplifyTopology } from "./simplify.js";
import { roundArcs } from "./round.js";
import { geometryRings } from "./rings.js";
import { unitSize, areaKm2, labelPoint } from "./measure.js";

// Simplification tolerance in map units from a unit's planar area (square
// map units): about a hundredth of the unit's width, between 1.5 and 25 map
// units (15 to 250 m).
export const defaultTolerance = (area) => Math.min(25, Math.max(1.5, Math.sqrt(area) / 100));

// A country module's features must have this shape; a fault here is a bug in
// that module, reported with the code it concerns.
export function checkFeatures(features) {
  const seen = new Set();
  for (const f of features) {
    const where = `feature ${JSON.stringify(f?.code)}`;
    if (typeof f?.code !== "string" || !/^\d{4,5}$/.test(f.code)) throw new Error(`${where}: code must be 4 or 5 digits`);
    if (seen.has(f.code)) throw new Error(`${where}: code occurs twice`);
    seen.add(f.code);
    if (typeof f.names !== "string") throw new Error(`${where}: names must be a text`);
    if (!Number.isInteger(f.state)) throw new Error(`${where}: state must be an index`);
    if (typeof f.district !== "string") throw new Error(`${where}: district must be a text`);
    if (!f.geometry || !["Polygon", "MultiPolygon"].includes(f.geometry.type)) throw new Error(`${where}: geometry must be a Polygon or MultiPolygon`);
    if (f.inhabitants !== undefined && !(Number.isInteger(f.inhabitants) && f.inhabitants >= 0)) throw new Error(`${where}: inhabitants must be a whole number`);
    if (f.area !== undefined && !(Number.isFinite(f.area) && f.area >= 0)) throw new Error(`${where}: area must be a number of km²`);
  }
}

export async function buildCountryUnits(features, { tolerance = defaultTolerance, log = () => {} } = {}) {
  checkFeatures(features);
  const t0 = Date.now();
  const projected = features.map((f) => projectGeometry(f.geometry));
  let topo = await buildTopology(projected);
  const arcPointsBefore = topo.arcs.reduce((n, a) => n + a.length, 0);
  topo = simplifyTopology(topo, tolerance);
  topo = roundArcs(topo);
  const arcPointsAfter = topo.arcs.reduce((n, a) => n + a.length, 0);
  log(`  topology ${topo.arcs.length} arcs, ${arcPointsBefore} -> ${arcPointsAfter} arc points (${Date.now() - t0} ms)`);

  const byIndex = new Map();
  for (const g of Object.values(topo.objects)[0].geometries) {
    if (g.properties && g.type) byIndex.set(g.properties.i, g);
  }
  const units = [];
  const lost = [];
  let droppedRings = 0;
  features.forEach((f, i) => {
    const g = byIndex.get(i);
    const { rings, dropped } = g ? geometryRings(topo, g) : { rings: [], dropped: 0 };
    droppedRings += dropped;
    if (!rings.length) { lost.push(f.code); return; }
    units.push({
      code: f.code,
      names: f.names,
      state: f.state,
      district: f.district,
      inhabitants: f.inhabitants ?? 0,
      area: f.area ?? areaKm2(rings),
      label: labelPoint(rings),
      rings,
      size: unitSize(rings),
    });
  });
  return { units, lost, droppedRings, arcPointsBefore, arcPointsAfter };
}
