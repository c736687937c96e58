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
//
// Vertices and edges are numbered in the order they first occur along the
// rings. outline.js starts each ring at an edge's lower vertex, so the
// vertex numbering decides where every drawn ring begins; edge numbers are
// names only.
import { finish } from "./steps.js";

// Vertices by position, in an open-addressing table of vertex numbers + 1,
// 0 marking a free slot (a fresh typed array needs no filling). A slot's
// position is read from the vertex's own coordinates: a third of the memory
// of (x, y, number) slots, which on a cold start is most of the cost. The
// table is still larger than the caches, so the start slot keeps
// neighbouring points near each other: the low bits of x and y interleaved
// (Z order). Points of one ring lie a few map units apart and land in the
// same few kilobytes, and their vertices, numbered in ring order, lie close
// together too; the low bits of coordinates are evenly spread.

const SPREAD = new Uint32Array(2048);
for (let i = 0; i < 2048; i++) {
  let v = 0;
  for (let b = 0; b < 11; b++) if (i & (1 << b)) v |= 1 << (2 * b);
  SPREAD[i] = v;
}

// A shared border is the same run of points in both rings, as a rule in
// opposite directions. So once a point is found at an earlier point `c`, the
// next point is first compared with c's neighbour along c's ring (the
// neighbour on the side the run went last): a match there is the same
// vertex without touching the table. Only the first point of each run and
// the points of no earlier ring go through the table.
function* numberVertices(coords, ringStart) {
  const points = coords.length / 2;
  const ringCount = ringStart.length - 1;
  let cap = 1024;
  // Shared borders make most points repeat: about half are distinct.
  while (cap < 0.75 * points) cap *= 2;
  let mask = cap - 1;
  let t = new Int32Array(cap);
  // Positions by vertex number, cut to size at the end.
  const vx = new Int32Array(points);
  const vy = new Int32Array(points);
  let size = 0;
  const pointVertex = new Int32Array(points);
  const firstPoint = new Int32Array(points);

  const place = (x, y, id) => {
    let h = (SPREAD[x & 2047] | (SPREAD[y & 2047] << 1) | (((x >>> 11) ^ (y >>> 11)) << 22)) & mask;
    for (;;) {
      const v = t[h];
      if (v === 0) {
        t[h] = id + 1;
        return -1;
      }
      if (vx[v - 1] === x && vy[v - 1] === y) return v - 1;
      h = (h + 1) & mask;
    }
  };

  for (let r = 0; r < ringCount; r++) {
    const from = ringStart[r], to = ringStart[r + 1];
    // The run: point c of ring [cFrom, cTo) matched the previous point, and
    // the run went in direction d along that ring; c < 0 means no run.
    let c = -1, cFrom = 0, cTo = 0, d = -1;
    for (let q = from; q < to; q++) {
      const x = coords[2 * q], y = coords[2 * q + 1];
      if (c >= 0) {
        // Only points already numbered (k < q) can be matched.
        let k = c + d;
        if (k < cFrom) k = cTo - 1;
        else if (k >= cTo) k = cFrom;
        if (k < q && coords[2 * k] === x && coords[2 * k + 1] === y) {
          pointVertex[q] = pointVertex[k];
          c = k;
          continue;
        }
        k = c - d;
        if (k < cFrom) k = cTo - 1;
        else if (k >= cTo) k = cFrom;
        if (k < q && coords[2 * k] === x && coords[2 * k + 1] === y) {
          pointVertex[q] = pointVertex[k];
          c = k;
          d = -d;
          continue;
        }
      }
      const found = place(x, y, size);
      if (found >= 0) {
        pointVertex[q] = found;
        c = firstPoint[found];
        // The ring that holds c: the last ring starting at or before it.
        let lo = 0, hi = r;
        while (lo < hi) {
          const mid = (lo + hi + 1) >>> 1;
          if (ringStart[mid] <= c) lo = mid;
          else hi = mid - 1;
        }
        cFrom = ringStart[lo];
        cTo = ringStart[lo + 1];
        d = -1;
        continue;
      }
      firstPoint[size] = q;
      vx[size] = x;
      vy[size] = y;
      pointVertex[q] = size++;
      c = -1;
      // Keep the table at most two-thirds full so probes stay short.
      if (3 * size > 2 * cap) {
        const old = t;
        cap *= 2;
        mask = cap - 1;
        t = new Int32Array(cap);
        for (let o = 0; o < old.length; o++) if (old[o]) place(vx[old[o] - 1], vy[old[o] - 1], old[o] - 1);
      }
    }
    if ((r & 255) === 255) yield;
  }
  return { pointVertex, vx: vx.slice(0, size), vy: vy.slice(0, size), vertexCount: size };
}

/**
 * @param geo the decoded geodata of geodata.js
 * @returns {{vx, vy, edgeA, edgeB, unitEdgeStart, unitEdges, vertexCount, edgeCount, pointVertex}}
 *   pointVertex: the vertex number of every stored point (geo.coords order)
 */
export function buildEdgeIndex(geo) {
  return finish(edgeIndexSteps(geo));
}

/** The same as steps (steps.js), with a pause every few hundred rings or units. */
export function* edgeIndexSteps(geo) {
  const { coords, ringStart, unitRingStart } = geo;
  const n = unitRingStart.length - 1;
  const pointCount = coords.length / 2;
  const { pointVertex, vx, vy, vertexCount } = yield* numberVertices(coords, ringStart);

  // Edges by their lower vertex: per vertex a chain of the edges that have
  // it as their lower end, about one each, so a look-up is a step or two.
  // Vertex numbers follow the rings, so the work stays local, and the
  // chains take far less memory than a table would (fresh memory is
  // costly on a cold start).
  const head = new Int32Array(vertexCount).fill(-1);
  // At most one edge per point.
  const chain = new Int32Array(pointCount);
  let edgeA = new Int32Array(pointCount);
  let edgeB = new Int32Array(pointCount);
  let edgeCount = 0;
  const unitEdges = new Int32Array(pointCount);
  const unitEdgeStart = new Int32Array(n + 1);
  let m = 0;
  let r = 0;
  for (let u = 0; u < n; u++) {
    unitEdgeStart[u] = m;
    // Each unit's edges in ring order: a unit's rings are contiguous.
    for (const rEnd = unitRingStart[u + 1]; r < rEnd; r++) {
      const from = ringStart[r], to = ringStart[r + 1];
      for (let q = from; q < to; q++) {
        const a = pointVertex[q], b = pointVertex[q + 1 < to ? q + 1 : from];
        // A repeated point would be an edge of no length: it adds nothing.
        if (a === b) continue;
        const lo = a < b ? a : b, hi = a < b ? b : a;
        let id = head[lo];
        while (id >= 0 && edgeB[id] !== hi) id = chain[id];
        if (id < 0) {
          id = edgeCount++;
          edgeA[id] = lo;
          edgeB[id] = hi;
          chain[id] = head[lo];
          head[lo] = id;
        }
        unitEdges[m++] = id;
      }
    }
    if ((u & 255) === 255) yield;
  }
  unitEdgeStart[n] = m;
  edgeA = edgeA.slice(0, edgeCount);
  edgeB = edgeB.slice(0, edgeCount);
  return { vx, vy, edgeA, edgeB, unitEdgeStart, unitEdges: unitEdges.subarray(0, m), vertexCount, edgeCount, pointVertex };
}
