// Turns each geometry of a rounded topology into the rings that are stored.
// Rings are implicitly closed (first point not repeated), have no repeated
// consecutive points and no spikes (A, B, A); rings with fewer than three
// distinct points are dropped. Each of these removals takes away the same
// undirected edge an even number of times, so the parity of every edge count
// between neighbours - which dissolving relies on - is unchanged.
// Rings are written in one canonical form (clockwise on screen, starting at
// their smallest point), so an enclave and the hole it fills come out as the
// same text.
// Assumes: arcs rounded to integers (round.js), ring arcs chained end to start.

function arcPoints(arcs, index) {
  return index >= 0 ? arcs[index] : arcs[~index].slice().reverse();
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1];

export function cleanRing(points) {
  const s = [];
  for (const p of points) {
    const n = s.length;
    if (n && same(s[n - 1], p)) continue;
    if (n >= 2 && same(s[n - 2], p)) { s.pop(); continue; }
    s.push(p);
  }
  // The ring wraps around: repeat the checks across its seam.
  for (;;) {
    const n = s.length;
    if (n < 3) break;
    if (same(s[n - 1], s[0])) s.pop();
    else if (same(s[n - 1], s[1])) { s.shift(); s.pop(); }
    else if (same(s[n - 2], s[0])) { s.pop(); s.pop(); }
    else break;
  }
  const distinct = new Set(s.map((p) => p[0] * 1048576 + p[1]));
  return distinct.size >= 3 ? s : null;
}

// Twice the signed shoelace area; positive is clockwise on the screen (y down).
export function twiceArea(ring) {
  let a = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    a += ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
  }
  return a;
}

function compareSeq(a, b) {
  for (let i = 0; i < a.length; i++) {
    const d = a[i][0] - b[i][0] || a[i][1] - b[i][1];
    if (d) return d;
  }
  return 0;
}

function smallestRotation(ring) {
  let best = null;
  let min = ring[0];
  for (const p of ring) if (p[0] < min[0] || (p[0] === min[0] && p[1] < min[1])) min = p;
  for (let i = 0; i < ring.length; i++) {
    if (!same(ring[i], min)) continue;
    const rot = ring.slice(i).concat(ring.slice(0, i));
    if (!best || compareSeq(rot, best) < 0) best = rot;
  }
  return best;
}

export function canonicalRing(ring) {
  const a = twiceArea(ring);
  if (a > 0) return smallestRotation(ring);
  const reversed = smallestRotation(ring.slice().reverse());
  if (a < 0) return reversed;
  const forward = smallestRotation(ring);
  return compareSeq(forward, reversed) <= 0 ? forward : reversed;
}

// The rings of one topology geometry (Polygon or MultiPolygon).
export function geometryRings(topo, geometry) {
  const polygons = geometry.type === "Polygon" ? [geometry.arcs]
    : geometry.type === "MultiPolygon" ? geometry.arcs : [];
  const rings = [];
  let dropped = 0;
  for (const polygon of polygons) {
    for (const ringArcs of polygon) {
      const pts = [];
      for (const index of ringArcs) {
        const arc = arcPoints(topo.arcs, index);
        for (let k = pts.length ? 1 : 0; k < arc.length; k++) pts.push(arc[k]);
      }
      const ring = cleanRing(pts);
      if (ring) rings.push(canonicalRing(ring));
      else dropped++;
    }
  }
  return { rings, dropped };
}
