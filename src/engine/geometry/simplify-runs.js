// Simplified outlines that keep shared borders shared. The borders of the
// postal-code units fall into runs: chains of edges between junctions, each
// edge of a run held by the same units. A junction is a vertex where the
// edge graph branches or ends (degree other than 2), or where the units on
// the two sides change (a border between two units meets the coast, or a
// unit of the other country). Every run is simplified once, with its two
// ends fixed, so both neighbours along it read the same kept points: the
// simplified form of any ring (a unit's own, a dissolved outline's) is its
// vertex sequence with the dropped vertices left out, and neighbours meet
// exactly, with no gap and no overlap, at every tolerance.
//
// The simplification is Douglas-Peucker, done once for all tolerances: each
// vertex gets a weight, the deviation at which the recursion splits at it
// (never more than its parent split's, so the weights nest), and at
// tolerance t the kept vertices are those of weight above t: exactly what
// Douglas-Peucker with tolerance t keeps. Junctions weigh Infinity.
//
// A run closed on itself (an island, an enclave's ring, which has no
// junction) starts at its lowest vertex number, the same from either side.
//
// Rings must not collapse: for every stored ring the vertices it needs to
// keep three points and half of its area at any tolerance are pinned
// (weight Infinity), and so are the vertices of every unit's bounding box. A pinned vertex is kept by every ring through it, so
// pins too leave shared borders shared.

import { edgeHolders } from "./outline.js";
import { finish } from "./steps.js";

const MANY = -2;

// Weights are made once per edge index: whoever asks first makes them, and
// steps run ahead share their work with a later call.
const made = new WeakMap();

/**
 * @param index the edge index of edge-index.js (with pointVertex)
 * @param geo the decoded geodata (ringStart of the stored rings)
 * @returns {Float64Array} weight per vertex number
 */
export function runWeights(index, geo) {
  return finish(runWeightSteps(index, geo));
}

/** The same as steps (steps.js); once made, steps that give the weights at once. */
export function runWeightSteps(index, geo) {
  let m = made.get(index);
  if (!m) {
    m = { weight: null };
    m.steps = (function* () {
      m.weight = yield* weighAll(index, geo);
      return m.weight;
    })();
    made.set(index, m);
  }
  return m.weight ? ended(m.weight) : m.steps;
}

// Steps that end at once with `value`.
const ended = (value) => ({ next: () => ({ done: true, value }) });

function* weighAll(index, geo) {
  const { vx, vy, edgeA, edgeB, unitEdgeStart, vertexCount, edgeCount } = index;
  const units = unitEdgeStart.length - 1;

  // Who holds each edge: once (the outer border), by two units (the
  // partner pair, or one unit twice), or by more (MANY: its ends are
  // junctions).
  const { seen, firstUnit, lastUnit } = edgeHolders(index);
  // Pauses about every few milliseconds of work, for steps run ahead.
  yield;
  // An edge's holders as one number to compare, so two edges of one run
  // have equal marks.
  const mark = (e) => (seen[e] === 1 ? firstUnit[e] * 2 : seen[e] === 2 ? -(firstUnit[e] * units + lastUnit[e]) - 3 : MANY);

  // Adjacency of the distinct edges, per vertex a stretch of edge numbers.
  const degree = new Int32Array(vertexCount + 1);
  for (let e = 0; e < edgeCount; e++) {
    degree[edgeA[e] + 1]++;
    degree[edgeB[e] + 1]++;
  }
  const adjStart = degree; // prefix sums in place: adjStart[v]..adjStart[v + 1]
  for (let v = 0; v < vertexCount; v++) adjStart[v + 1] += adjStart[v];
  yield;
  const adj = new Int32Array(2 * edgeCount);
  const fill = adjStart.slice(0, vertexCount);
  for (let e = 0; e < edgeCount; e++) {
    adj[fill[edgeA[e]]++] = e;
    adj[fill[edgeB[e]]++] = e;
  }
  yield;

  const weight = new Float64Array(vertexCount);
  const junction = new Uint8Array(vertexCount);
  for (let v = 0; v < vertexCount; v++) {
    if ((v & 8191) === 8191) yield;
    const from = adjStart[v];
    if (adjStart[v + 1] - from !== 2) junction[v] = 1;
    else {
      const m = mark(adj[from]);
      if (m === MANY || m !== mark(adj[from + 1])) junction[v] = 1;
    }
    if (junction[v]) weight[v] = Infinity;
  }

  // Walks every run once and weighs its inner vertices.
  const done = new Uint8Array(edgeCount);
  let run = new Int32Array(1024);
  const stack = { ends: new Int32Array(1024), bounds: new Float64Array(512) };
  const other = (e, v) => (edgeA[e] === v ? edgeB[e] : edgeA[e]);
  // The vertices of the run that leaves v along edge e, up to the next
  // junction or back at v; gives the count.
  function walk(v, e) {
    let n = 0;
    run[n++] = v;
    let at = v;
    for (;;) {
      done[e] = 1;
      at = other(e, at);
      if (n >= run.length) {
        const bigger = new Int32Array(run.length * 2);
        bigger.set(run);
        run = bigger;
      }
      run[n++] = at;
      if (junction[at] || at === v) return n;
      const a = adj[adjStart[at]];
      e = a === e ? adj[adjStart[at] + 1] : a;
    }
  }

  yield;
  for (let v = 0; v < vertexCount; v++) {
    if ((v & 1023) === 1023) yield;
    if (!junction[v]) continue;
    for (let j = adjStart[v]; j < adjStart[v + 1]; j++) {
      if (done[adj[j]]) continue;
      weigh(run, walk(v, adj[j]), vx, vy, weight, stack);
    }
  }
  // What is left are closed runs without a junction.
  for (let e = 0; e < edgeCount; e++) {
    if ((e & 8191) === 8191) yield;
    if (done[e]) continue;
    // Lowest vertex of the cycle first, so every side starts it alike.
    const n = walk(edgeA[e], e);
    let low = 0;
    for (let i = 1; i < n - 1; i++) if (run[i] < run[low]) low = i;
    const closed = new Int32Array(n);
    for (let i = 0; i < n - 1; i++) closed[i] = run[(low + i) % (n - 1)];
    closed[n - 1] = closed[0];
    weight[closed[0]] = Infinity;
    weigh(closed, n, vx, vy, weight, stack);
  }

  yield;
  yield* pinExtremes(index, geo, weight);
  yield;
  yield* pinRings(index, geo, weight);
  return weight;
}

// Douglas-Peucker over ids[0..n) with fixed ends; writes the weights of the
// inner vertices.
function weigh(ids, n, vx, vy, weight, stack) {
  if (n < 3) return;
  // Segments to split, as (i, j) in ends and their bound in bounds; at most
  // one per inner vertex waits at a time.
  if (stack.bounds.length < n) stack = { ends: new Int32Array(2 * n), bounds: new Float64Array(n) };
  const { ends, bounds } = stack;
  let top = 0;
  ends[0] = 0;
  ends[1] = n - 1;
  bounds[0] = Infinity;
  top = 1;
  while (top > 0) {
    top--;
    const i = ends[2 * top], j = ends[2 * top + 1], bound = bounds[top];
    if (j - i < 2) continue;
    const ax = vx[ids[i]], ay = vy[ids[i]], bx = vx[ids[j]], by = vy[ids[j]];
    let best = -1, far = -1;
    for (let k = i + 1; k < j; k++) {
      const d = segmentDistance(vx[ids[k]], vy[ids[k]], ax, ay, bx, by);
      if (d > far) {
        far = d;
        best = k;
      }
    }
    const w = far < bound ? far : bound;
    const v = ids[best];
    if (weight[v] !== Infinity) weight[v] = w;
    ends[2 * top] = i;
    ends[2 * top + 1] = best;
    bounds[top++] = w;
    ends[2 * top] = best;
    ends[2 * top + 1] = j;
    bounds[top++] = w;
  }
}

function segmentDistance(px, py, ax, ay, bx, by) {
  const dx = bx - ax, dy = by - ay;
  const len2 = dx * dx + dy * dy;
  let t = len2 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const ex = ax + t * dx - px, ey = ay + t * dy - py;
  return Math.sqrt(ex * ex + ey * ey);
}

/** Twice the signed area of the ring ids[0..n) (shoelace). */
function area2(ids, n, vx, vy) {
  let s = 0;
  for (let i = 0, j = n - 1; i < n; j = i++) s += (vx[ids[j]] + vx[ids[i]]) * (vy[ids[j]] - vy[ids[i]]);
  return s;
}

// Every unit keeps its bounding box: the vertices at its four extremes are
// pinned. The box of any group of units then stays too, and with it what
// is found by boxes (the lasso's samples, zooming to a unit).
function* pinExtremes(index, geo, weight) {
  const { pointVertex } = index;
  const { coords, ringStart, unitRingStart } = geo;
  for (let u = 0; u < unitRingStart.length - 1; u++) {
    if ((u & 1023) === 1023) yield;
    const from = ringStart[unitRingStart[u]], to = ringStart[unitRingStart[u + 1]];
    if (to <= from) continue;
    let x0 = from, x1 = from, y0 = from, y1 = from;
    for (let q = from + 1; q < to; q++) {
      if (coords[2 * q] < coords[2 * x0]) x0 = q;
      if (coords[2 * q] > coords[2 * x1]) x1 = q;
      if (coords[2 * q + 1] < coords[2 * y0 + 1]) y0 = q;
      if (coords[2 * q + 1] > coords[2 * y1 + 1]) y1 = q;
    }
    for (const q of [x0, x1, y0, y1]) weight[pointVertex[q]] = Infinity;
  }
}

// Every stored ring keeps, at the coarsest tolerance (only the vertices of
// weight Infinity), three distinct points and half its area: the
// heaviest of its vertices are pinned until it does.
function* pinRings(index, geo, weight) {
  const { pointVertex, vx, vy } = index;
  const { ringStart } = geo;
  let ids = new Int32Array(1024);
  let kept = new Int32Array(1024);
  for (let r = 0; r < ringStart.length - 1; r++) {
    if ((r & 1023) === 1023) yield;
    const from = ringStart[r], n = ringStart[r + 1] - from;
    if (n > ids.length) {
      ids = new Int32Array(2 * n);
      kept = new Int32Array(2 * n);
    }
    for (let i = 0; i < n; i++) ids[i] = pointVertex[from + i];
    const full = Math.abs(area2(ids, n, vx, vy));
    let order = null;
    for (let next = 0; ; next++) {
      let m = 0;
      for (let i = 0; i < n; i++) if (weight[ids[i]] === Infinity && (m === 0 || kept[m - 1] !== ids[i])) kept[m++] = ids[i];
      if (m > 1 && kept[m - 1] === kept[0]) m--;
      if ((m >= 3 && 2 * Math.abs(area2(kept, m, vx, vy)) >= full) || m === n) break;
      // Pin the heaviest vertex not yet pinned.
      if (!order) {
        order = [];
        for (let i = 0; i < n; i++) if (weight[ids[i]] !== Infinity) order.push(ids[i]);
        order.sort((a, b) => weight[b] - weight[a] || a - b);
      }
      if (next >= order.length) break;
      weight[order[next]] = Infinity;
    }
  }
}

/**
 * Copies the vertices of ids[from..to) that weigh more than `tolerance`
 * into out (grown as needed) and gives {out, n}. A ring left with fewer
 * than three points (only dissolved outlines can be: stored rings are
 * pinned) keeps its three heaviest.
 */
export function keptVertices(ids, from, to, weight, tolerance, out) {
  const k = keptPositions(ids, from, to, weight, tolerance, out);
  for (let i = 0; i < k.n; i++) k.out[i] = ids[k.out[i]];
  return k;
}

/** The same, as the positions in ids of the vertices kept. */
export function keptPositions(ids, from, to, weight, tolerance, out) {
  if (out.length < to - from) out = new Int32Array(2 * (to - from));
  let n = 0;
  for (let i = from; i < to; i++) if (weight[ids[i]] > tolerance) out[n++] = i;
  if (n < 3 && to - from >= 3) {
    const order = [];
    for (let i = from; i < to; i++) order.push(i);
    order.sort((a, b) => weight[ids[b]] - weight[ids[a]] || a - b);
    const top = order.slice(0, 3).sort((a, b) => a - b);
    n = 0;
    for (const i of top) out[n++] = i;
  }
  return { out, n };
}
