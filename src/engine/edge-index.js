// The edge index: every distinct vertex and every distinct undirected edge of
// the postal-code rings gets a number, and every unit keeps the list of its
// edge numbers. Units of one country share their borders vertex for vertex,
// so a border between two units is one edge number that occurs in both
// lists; the outline of any group then follows from edge parity alone
// (outline.js), in time linear in the group's edges.
//
// Units of different countries never form one group, so one index over all
// countries serves every country: an edge shared across a national border is
// counted only with the members of the group being dissolved.

// Open addressing on two integer keys, one slot of four Int32 (a, b, value,
// spare) so that a probe touches one cache line. The start slot comes from
// `slot(a, b)`: the tables are far larger than the caches, so the slot
// functions keep neighbours in the data near each other in the table.
function createPairTable(expected, slot) {
  let cap = 1024;
  while (cap < expected * 2) cap *= 2;
  const mask = cap - 1;
  const t = new Int32Array(4 * cap);
  for (let i = 2; i < t.length; i += 4) t[i] = -1;
  let size = 0;
  return {
    mask,
    /** The number of (a, b), given the next free number when it is new. */
    idOf(a, b) {
      let h = slot(a, b) & mask;
      for (;;) {
        const o = 4 * h;
        const v = t[o + 2];
        if (v < 0) {
          t[o] = a;
          t[o + 1] = b;
          t[o + 2] = size;
          return size++;
        }
        if (t[o] === a && t[o + 1] === b) return v;
        h = (h + 1) & mask;
      }
    },
    get size() {
      return size;
    },
  };
}

// Vertices by position: the low bits of x and y interleaved (Z order).
// Points of one ring lie a few map units apart and so fall into the same
// few kilobytes of the table; the low bits of coordinates are evenly spread.
const SPREAD = new Uint32Array(2048);
for (let i = 0; i < 2048; i++) {
  let v = 0;
  for (let b = 0; b < 11; b++) if (i & (1 << b)) v |= 1 << (2 * b);
  SPREAD[i] = v;
}
const vertexSlot = (x, y) => SPREAD[x & 2047] | (SPREAD[y & 2047] << 1) | ((x >>> 11) ^ (y >>> 11)) << 22;
// Edges by their lower vertex number: numbers are handed out along the
// rings, so the edges of a ring take neighbouring slots too.
const edgeSlot = (lo, hi) => 2 * lo + (hi & 1);

/**
 * @param geo the decoded geodata of geodata.js
 * @returns {{vx, vy, edgeA, edgeB, unitEdgeStart, unitEdges, vertexCount, edgeCount}}
 */
export function buildEdgeIndex(geo) {
  const { coords, ringStart, unitRingStart } = geo;
  const n = unitRingStart.length - 1;
  const pointCount = coords.length / 2;

  const vertices = createPairTable(pointCount, vertexSlot);
  const pointVertex = new Int32Array(pointCount);
  for (let q = 0; q < pointCount; q++) pointVertex[q] = vertices.idOf(coords[2 * q], coords[2 * q + 1]);
  const vertexCount = vertices.size;
  const vx = new Int32Array(vertexCount);
  const vy = new Int32Array(vertexCount);
  for (let q = 0; q < pointCount; q++) {
    vx[pointVertex[q]] = coords[2 * q];
    vy[pointVertex[q]] = coords[2 * q + 1];
  }

  const edges = createPairTable(pointCount, edgeSlot);
  // At most one edge per point; filled up to edgeCount.
  let edgeA = new Int32Array(pointCount);
  let edgeB = new Int32Array(pointCount);
  const unitEdges = new Int32Array(pointCount);
  const unitEdgeStart = new Int32Array(n + 1);
  let m = 0;
  for (let u = 0; u < n; u++) {
    unitEdgeStart[u] = m;
    for (let r = unitRingStart[u]; r < unitRingStart[u + 1]; r++) {
      const from = ringStart[r];
      const to = ringStart[r + 1];
      for (let q = from; q < to; q++) {
        const a = pointVertex[q];
        const b = pointVertex[q + 1 < to ? q + 1 : from];
        // A repeated point would be an edge of no length: it adds nothing
        // to an outline.
        if (a === b) continue;
        const lo = a < b ? a : b;
        const hi = a < b ? b : a;
        const before = edges.size;
        const e = edges.idOf(lo, hi);
        if (e === before) {
          edgeA[e] = lo;
          edgeB[e] = hi;
        }
        unitEdges[m++] = e;
      }
    }
  }
  unitEdgeStart[n] = m;
  const edgeCount = edges.size;
  edgeA = edgeA.slice(0, edgeCount);
  edgeB = edgeB.slice(0, edgeCount);
  return { vx, vy, edgeA, edgeB, unitEdgeStart, unitEdges: unitEdges.slice(0, m), vertexCount, edgeCount };
}
