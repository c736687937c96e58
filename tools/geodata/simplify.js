// Simplifies the shared arcs of a topology once each (Douglas-Peucker), so
// the units on both sides of an arc keep the same simplified border. The
// tolerance varies with the size of the units an arc belongs to (the smaller
// one wins): large rural units can be coarse, small city units keep their
// detail, which is where the point budget shows.
// Assumes: planar coordinates in map units (topology.js); arc ends are the
// junctions between borders and are always kept. Rings made of one or two
// arcs keep at least one inner point per arc, so no unit collapses.

// Indices of the points of pts[first..last] kept at tolerance tol.
function douglasPeucker(pts, tol, keep) {
  const n = pts.length;
  keep[0] = 1;
  keep[n - 1] = 1;
  const stack = [[0, n - 1]];
  const tol2 = tol * tol;
  while (stack.length) {
    const [a, b] = stack.pop();
    if (b - a < 2) continue;
    const [ax, ay] = pts[a], [bx, by] = pts[b];
    const dx = bx - ax, dy = by - ay;
    const len2 = dx * dx + dy * dy;
    let best = -1, bestD = -1;
    for (let i = a + 1; i < b; i++) {
      const [px, py] = pts[i];
      let d;
      if (len2 === 0) d = (px - ax) ** 2 + (py - ay) ** 2;
      else {
        const cross = (px - ax) * dy - (py - ay) * dx;
        d = (cross * cross) / len2;
      }
      if (d > bestD) { bestD = d; best = i; }
    }
    if (bestD > tol2) {
      keep[best] = 1;
      stack.push([a, best], [best, b]);
    }
  }
}

// The inner point of pts[a..b] farthest from the line through pts[a] and
// pts[b] (from pts[a] itself when the two coincide).
function farthest(pts, a, b) {
  const [ax, ay] = pts[a], [bx, by] = pts[b];
  const chord = bx !== ax || by !== ay;
  let best = -1, bestD = -1;
  for (let i = a + 1; i < b; i++) {
    const [px, py] = pts[i];
    const d = chord ? Math.abs((px - ax) * (by - ay) - (py - ay) * (bx - ax)) : Math.hypot(px - ax, py - ay);
    if (d > bestD) { bestD = d; best = i; }
  }
  return best;
}

function ringsOfGeometry(g) {
  return g.type === "Polygon" ? g.arcs : g.type === "MultiPolygon" ? g.arcs.flat() : [];
}

// Twice the absolute area enclosed by a ring given as arc indices.
function ringArea(arcs, ring) {
  let a = 0;
  for (const index of ring) {
    const arc = arcs[index >= 0 ? index : ~index];
    let s = 0;
    for (let i = 1; i < arc.length; i++) s += arc[i - 1][0] * arc[i][1] - arc[i][0] * arc[i - 1][1];
    a += index >= 0 ? s : -s;
  }
  return Math.abs(a) / 2;
}

// toleranceFor(area): tolerance in map units for a unit of that planar area
// (square map units, its largest ring).
export function simplifyTopology(topo, toleranceFor) {
  const geometries = Object.values(topo.objects)[0].geometries;
  const tol = new Float64Array(topo.arcs.length).fill(Infinity);
  const protect = new Uint8Array(topo.arcs.length);
  for (const g of geometries) {
    const rings = ringsOfGeometry(g);
    let area = 0;
    for (const r of rings) area = Math.max(area, ringArea(topo.arcs, r));
    const t = toleranceFor(area);
    for (const r of rings) {
      for (const index of r) {
        const a = index >= 0 ? index : ~index;
        if (t < tol[a]) tol[a] = t;
        if (r.length <= 2) protect[a] = 1;
      }
    }
  }
  const arcs = topo.arcs.map((pts, a) => {
    if (pts.length <= 2 || !Number.isFinite(tol[a])) return pts;
    const keep = new Uint8Array(pts.length);
    douglasPeucker(pts, tol[a], keep);
    if (protect[a]) {
      const n = pts.length - 1;
      const closed = pts[0][0] === pts[n][0] && pts[0][1] === pts[n][1];
      const f = farthest(pts, 0, n);
      if (f > 0) keep[f] = 1;
      // A closed arc is a ring of its own and needs two inner points.
      if (closed && f > 0) {
        const g = f > 1 ? farthest(pts, 0, f) : farthest(pts, f, n);
        if (g > 0) keep[g] = 1;
      }
    }
    return pts.filter((_, i) => keep[i]);
  });
  return { ...topo, arcs };
}
