// Figures measured on the final, rounded rings of a unit: its size, its own
// area in km² and its label point.
// Assumes: rings are integer point lists without the closing point; the unit
// is filled even-odd over all its rings.
import polylabel from "polylabel";
import { twiceArea } from "./rings.js";
import { inverse, metresPerUnit, W, H } from "./projection.js";

// Rounds half to the even neighbour; shoelace areas of integer points are
// whole or half numbers, so halves really occur.
export function roundHalfEven(v) {
  const f = Math.floor(v);
  const d = v - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return f % 2 === 0 ? f : f + 1;
}

// The largest ring's absolute shoelace area in square map units.
export function unitSize(rings) {
  let max = 0;
  for (const r of rings) max = Math.max(max, Math.abs(twiceArea(r)));
  return roundHalfEven(max / 2);
}

export function pointInRing(x, y, ring) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i], [xj, yj] = ring[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// How many of the other rings enclose ring i: tested at the midpoints of its
// edges, since a vertex may lie on a neighbouring ring, and decided by the
// majority.
function depths(rings) {
  return rings.map((ring, i) => {
    let depth = 0;
    const samples = [];
    const step = Math.max(1, Math.floor(ring.length / 5));
    for (let k = 0; k < ring.length && samples.length < 5; k += step) {
      const a = ring[k], b = ring[(k + 1) % ring.length];
      samples.push([(a[0] + b[0]) / 2, (a[1] + b[1]) / 2]);
    }
    rings.forEach((other, j) => {
      if (j === i) return;
      let votes = 0;
      for (const [x, y] of samples) if (pointInRing(x, y, other)) votes++;
      if (votes * 2 > samples.length) depth++;
    });
    return depth;
  });
}

function centroidLat(ring) {
  let sy = 0;
  for (const p of ring) sy += p[1];
  return inverse(0, sy / ring.length)[1];
}

// Area of the even-odd filled rings in km², one decimal, at the ground scale
// of each ring's latitude.
export function areaKm2(rings) {
  const d = depths(rings);
  let km2 = 0;
  rings.forEach((ring, i) => {
    const m = metresPerUnit(centroidLat(ring));
    const a = (Math.abs(twiceArea(ring)) / 2) * m * m / 1e6;
    km2 += d[i] % 2 ? -a : a;
  });
  return Math.max(0, Math.round(km2 * 10) / 10);
}

// Pole of inaccessibility of the largest ring with the rings inside it as
// holes, rounded to whole map units and kept on the plane.
export function labelPoint(rings) {
  let largest = 0;
  rings.forEach((r, i) => { if (Math.abs(twiceArea(r)) > Math.abs(twiceArea(rings[largest]))) largest = i; });
  const outer = rings[largest];
  const holes = rings.filter((r, i) => i !== largest && r.some(([x, y]) => pointInRing(x, y, outer))
    && Math.abs(twiceArea(r)) < Math.abs(twiceArea(outer)));
  const p = polylabel([outer, ...holes], 1);
  const clamp = (v, hi) => Math.min(hi, Math.max(0, Math.round(v)));
  return [clamp(p[0], W), clamp(p[1], H)];
}
