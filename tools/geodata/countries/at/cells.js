// Voronoi cells of a split municipality's seeds, on a plane with ground
// proportions around the municipality, as lon/lat polygons. The cells cover
// the municipality's bounding box with a margin; the mosaic step cuts them
// to the municipality.
// Seeds of different codes on the same spot (GeoNames gives one point to
// whole groups of localities) are spread on a small circle, since a
// Delaunay triangulation keeps only one of several equal points.
import { Delaunay } from "d3-delaunay";
import { metresPerDegree } from "./ground.js";

const MARGIN_METRES = 1000;
const SPREAD_METRES = 25;

function boxOf(polygons) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const poly of polygons) for (const [x, y] of poly[0]) {
    if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
  }
  return [x0, y0, x1, y1];
}

// Drops repeated seeds of one code on one spot; spreads different codes.
export function separateSeeds(seeds, [kx, ky], inside = () => true) {
  const bySpot = new Map();
  for (const s of seeds) {
    const k = `${s.point[0].toFixed(7)},${s.point[1].toFixed(7)}`;
    if (!bySpot.has(k)) bySpot.set(k, []);
    const list = bySpot.get(k);
    const same = list.find((t) => t.code === s.code);
    if (same) same.own ||= s.own;
    else list.push({ ...s });
  }
  const out = [];
  for (const list of bySpot.values()) {
    if (list.length === 1) { out.push(list[0]); continue; }
    // An own seed must stay inside its municipality: it anchors its code's
    // area there. Try other turns of the circle, then smaller circles.
    let placed = null;
    for (let r = SPREAD_METRES; r > 0.5 && !placed; r /= 2) {
      for (let turn = 0; turn < 8 && !placed; turn++) {
        const spots = list.map((s, i) => {
          const a = (2 * Math.PI * (i + turn / 8)) / list.length;
          return [s.point[0] + (r * Math.cos(a)) / kx, s.point[1] + (r * Math.sin(a)) / ky];
        });
        if (list.every((s, i) => !s.own || inside(spots[i]))) placed = spots;
      }
    }
    list.forEach((s, i) => out.push({ ...s, point: placed ? placed[i] : s.point }));
  }
  return out;
}

// inside(point) tells whether a point lies in the municipality.
// Returns [{code, own, point, polygon}] with polygon a closed lon/lat ring.
export function voronoiCells(polygons, seeds, inside) {
  const [x0, y0, x1, y1] = boxOf(polygons);
  const k = metresPerDegree((y0 + y1) / 2);
  const spread = separateSeeds(seeds, k, inside);
  const pts = spread.map((s) => [s.point[0] * k[0], s.point[1] * k[1]]);
  const voronoi = Delaunay.from(pts).voronoi([
    x0 * k[0] - MARGIN_METRES, y0 * k[1] - MARGIN_METRES, x1 * k[0] + MARGIN_METRES, y1 * k[1] + MARGIN_METRES,
  ]);
  const cells = [];
  spread.forEach((s, i) => {
    const poly = voronoi.cellPolygon(i);
    if (!poly) return;
    cells.push({ ...s, polygon: poly.map(([x, y]) => [x / k[0], y / k[1]]) });
  });
  return cells;
}
