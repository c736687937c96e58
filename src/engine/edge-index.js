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

// Vertices by position, in an open-addressing table of (x, y, number + 1)
// triples, 0 marking a free slot (a fresh typed array needs no filling). The
// table is far larger than the caches, so the start slot keeps neighbouring
// points near each other: the low bits of x and y interleaved (Z order).
// Points of one ring lie a few map units apart and land in the same few
// kilobytes; the low bits of coordinates are evenly spread.
const SPREAD = new Uint32Array(2048);
for (let i = 0; i < 2048; i++) {
  let v = 0;
  for (let b = 0; b < 11; b++) if (i & (1 << b)) v |= 1 << (2 * b);
  SPREAD[i] = v;
}

function numberVertices(coords) {
  const points = coords.length / 2;
  let cap = 1024;
  // Shared borders make most points repeat: about half are distinct.
  while (cap < 0.75 * points) cap *= 2;
  let mask = cap - 1;
  let t = new Int32Array(3 * cap);
  let size = 0;
  const pointVertex = new Int32Array(points);

  const place = (x, y, id) => {
    let h = (SPREAD[x & 2047] | (SPREAD[y & 2047] << 1) | (((x >>> 11) ^ (y >>> 11)) << 22)) & mask;
    for (;;) {
      const o = 3 * h;
      const v = t[o + 2];
      if (v === 0) {
        t[o] = x;
        t[o + 1] = y;
        t[o + 2] = id + 1;
        return -1;
      }
      if (t[o] === x && t[o + 1] === y) return v - 1;
      h = (h + 1) & mask;
    }
  };

  for (let q = 0; q < points; q++) {
    const x = coords[2 * q], y = coords[2 * q + 1];
    const found = place(x, y, size);
    if (found >= 0) {
      pointVertex[q] = found;
      continue;
    }
    pointVertex[q] = size++;
    // Keep the table at most two-thirds full so probes stay short.
    if (3 * size > 2 * cap) {
      const old = t;
      cap *= 2;
      mask = cap - 1;
      t = new Int32Array(3 * cap);
      for (let o = 0; o < old.length; o += 3) if (old[o + 2]) place(old[o], old[o + 1], old[o + 2] - 1);
    }
  }
  const vx = new Int32Array(size);
  const vy = new Int32Array(size);
  for (let q = 0; q < points; q++) {
    vx[pointVertex[q]] = coords[2 * q];
    vy[pointVertex[q]] = coords[2 * q + 1];
  }
  return { pointVertex, vx, vy, vertexCount: size };
}

/**
 * @param geo the decoded geodata of geodata.js
 * @returns {{vx, vy, edgeA, edgeB, unitEdgeStart, unitEdges, vertexCount, edgeCount}}
 */
export function buildEdgeIndex(geo) {
  const { coords, ringStart, unitRingStart } = geo;
  const n = unitRingStart.length - 1;
  const ringCount = ringStart.length - 1;
  const pointCount = coords.length / 2;
  const { pointVertex, vx, vy, vertexCount } = numberVertices(coords);

  // The other end of the edge that leaves each point along its ring.
  const nextVertex = new Int32Array(pointCount);
  for (let r = 0; r < ringCount; r++) {
    const from = ringStart[r], to = ringStart[r + 1];
    for (let q = from; q < to - 1; q++) nextVertex[q] = pointVertex[q + 1];
    if (to > from) nextVertex[to - 1] = pointVertex[from];
  }

  // Edges are numbered through the lists of their lower vertex: per vertex
  // the higher ends of its edges, a few entries each (a CSR layout indexed
  // by vertex number, which follows the rings, so the work stays local).
  // slotOf[q] remembers where point q's edge went in those lists.
  const start = new Int32Array(vertexCount + 1);
  for (let q = 0; q < pointCount; q++) {
    const a = pointVertex[q], b = nextVertex[q];
    if (a !== b) start[(a < b ? a : b) + 1]++;
  }
  for (let v = 0; v < vertexCount; v++) start[v + 1] += start[v];
  const fill = start.slice(0, vertexCount);
  const higher = new Int32Array(start[vertexCount]);
  const slotOf = new Int32Array(pointCount);
  for (let q = 0; q < pointCount; q++) {
    const a = pointVertex[q], b = nextVertex[q];
    // A repeated point would be an edge of no length: it adds nothing.
    if (a === b) {
      slotOf[q] = -1;
      continue;
    }
    const lo = a < b ? a : b;
    slotOf[q] = fill[lo];
    higher[fill[lo]++] = a < b ? b : a;
  }
  // One number per distinct (lower, higher) pair.
  const slotEdge = new Int32Array(higher.length);
  let edgeA = new Int32Array(higher.length);
  let edgeB = new Int32Array(higher.length);
  let edgeCount = 0;
  for (let v = 0; v < vertexCount; v++) {
    for (let i = start[v]; i < start[v + 1]; i++) {
      let id = -1;
      for (let j = start[v]; j < i; j++) {
        if (higher[j] === higher[i]) {
          id = slotEdge[j];
          break;
        }
      }
      if (id < 0) {
        id = edgeCount++;
        edgeA[id] = v;
        edgeB[id] = higher[i];
      }
      slotEdge[i] = id;
    }
  }
  edgeA = edgeA.slice(0, edgeCount);
  edgeB = edgeB.slice(0, edgeCount);

  // Each unit's edges in ring order: a unit's points are contiguous.
  const unitEdges = new Int32Array(higher.length);
  const unitEdgeStart = new Int32Array(n + 1);
  let m = 0;
  for (let u = 0; u < n; u++) {
    unitEdgeStart[u] = m;
    const from = ringStart[unitRingStart[u]], to = ringStart[unitRingStart[u + 1]];
    for (let q = from; q < to; q++) if (slotOf[q] >= 0) unitEdges[m++] = slotEdge[slotOf[q]];
  }
  unitEdgeStart[n] = m;
  return { vx, vy, edgeA, edgeB, unitEdgeStart, unitEdges: unitEdges.subarray(0, m), vertexCount, edgeCount };
}
