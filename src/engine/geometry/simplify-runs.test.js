import { test } from "node:test";
import assert from "node:assert/strict";
import { buildEdgeIndex } from "./edge-index.js";
import { geoOf } from "../../../tests/fixtures/geodata.js";
import { runWeights, keptVertices } from "./simplify-runs.js";

/** Per unit its rings at `tolerance`, as lists of [x, y]. */
function simplified(units, tolerance) {
  const geo = geoOf(units);
  const index = buildEdgeIndex(geo);
  const weight = runWeights(index, geo);
  const out = [];
  let scratch = new Int32Array(16);
  for (let u = 0; u < units.length; u++) {
    const rings = [];
    for (let r = geo.unitRingStart[u]; r < geo.unitRingStart[u + 1]; r++) {
      const k = keptVertices(index.pointVertex, geo.ringStart[r], geo.ringStart[r + 1], weight, tolerance, scratch);
      scratch = k.out;
      rings.push(Array.from(k.out.subarray(0, k.n), (v) => [index.vx[v], index.vy[v]]));
    }
    out.push(rings);
  }
  return out;
}

const key = ([x, y]) => `${x},${y}`;
/** Undirected edges of a ring as "a|b" texts, the lower point first. */
const edgesOf = (ring) => ring.map((p, i) => [key(p), key(ring[(i + 1) % ring.length])].sort().join("|"));
const area = (ring) => Math.abs(ring.reduce((s, [x, y], i) => { const [x2, y2] = ring[(i + 1) % ring.length]; return s + x * y2 - x2 * y; }, 0)) / 2;

// A border from (0, 0) down to (0, 100) that wiggles by up to 2 units.
const wiggle = Array.from({ length: 21 }, (_, i) => [i % 2 ? (i % 4 === 1 ? 2 : -2) : 0, 5 * i]);

//   +------+------+
//   |  a   ~  b   |   a and b share the wiggling border; their outer
//   |      ~      |   edges are drawn with points every 10 units
//   +------+------+
const west = [[-100, 0], ...wiggle, ...Array.from({ length: 10 }, (_, i) => [-10 * i, 100]).slice(1), [-100, 50]];
const east = [...wiggle.slice().reverse(), [50, 100], [100, 100], [100, 0], [50, 0]];

test("a border two units share is the same line in both at every tolerance", () => {
  for (const tolerance of [0.5, 1, 3, 8, 50, 500]) {
    const [[a], [b]] = simplified([[west], [east]], tolerance);
    const shared = edgesOf(a).filter((e) => edgesOf(b).includes(e));
    // The shared border is a chain from (0, 0) to (0, 100) in both rings.
    assert.ok(shared.length >= 1, `tolerance ${tolerance}: no shared edge`);
    const onBorder = (ring) => ring.filter(([x, y]) => Math.abs(x) <= 2 && y >= 0 && y <= 100 && !(y === 100 && x !== 0) && !(y === 0 && x !== 0)).map(key).sort();
    assert.deepEqual(onBorder(a), onBorder(b), `tolerance ${tolerance}`);
    // Junctions, where the shared border meets the outer border, stay.
    for (const ring of [a, b]) for (const j of ["0,0", "0,100"]) assert.ok(ring.map(key).includes(j), `tolerance ${tolerance}: junction ${j}`);
  }
  // Below the wiggle the border keeps every corner; above it, only its ends.
  const [[fine]] = simplified([[west], [east]], 0.5);
  assert.deepEqual(fine.filter(([x]) => Math.abs(x) === 2).map(key), wiggle.filter(([x]) => x !== 0).map(key));
  // Above it the border keeps its ends and the points that hold a unit's
  // box: a's easternmost and b's westernmost (the first along each ring).
  const [[coarse]] = simplified([[west], [east]], 3);
  assert.deepEqual(coarse.filter(([x, y]) => Math.abs(x) <= 2 && y >= 0 && y <= 100).map(key), ["0,0", "2,5", "-2,95", "0,100"]);
});

test("every dropped point lies within the tolerance of what is kept", () => {
  const tolerance = 1.5;
  const [[a]] = simplified([[west], [east]], tolerance);
  const dist = ([px, py], [ax, ay], [bx, by]) => {
    const dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
    const t = l ? Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / l)) : 0;
    return Math.hypot(ax + t * dx - px, ay + t * dy - py);
  };
  for (const p of west) {
    const d = Math.min(...a.map((q, i) => dist(p, q, a[(i + 1) % a.length])));
    assert.ok(d <= tolerance + 1e-9, `${key(p)} is ${d} away`);
  }
});

test("rings never collapse and units keep their boxes", () => {
  // An island of 40 points on a circle of radius 3: far below a tolerance
  // of 100, it keeps three points and half its area.
  const island = Array.from({ length: 40 }, (_, i) => [Math.round(1000 + 3 * Math.cos(i / 6.366)), Math.round(1000 + 3 * Math.sin(i / 6.366))])
    .filter((p, i, all) => i === 0 || key(p) !== key(all[i - 1]));
  // A long thin unit between two others: its two long sides are runs of
  // their own, each of which alone would become a straight line.
  const strip = [[0, 0], [50, 1], [100, 0], [150, 1], [200, 0], [200, 3], [150, 4], [100, 3], [50, 4], [0, 3]];
  const above = [[0, 0], [0, -50], [200, -50], [200, 0], [150, 1], [100, 0], [50, 1]];
  const below = [[0, 3], [50, 4], [100, 3], [150, 4], [200, 3], [200, 50], [0, 50]];
  const cases = [
    { name: "island", units: [[island]], ring: [0, 0], full: area(island) },
    { name: "thin strip", units: [[above], [strip], [below]], ring: [1, 0], full: area(strip) },
  ];
  for (const c of cases) {
    for (const tolerance of [2, 10, 100, 1000]) {
      const rings = simplified(c.units, tolerance);
      const ring = rings[c.ring[0]][c.ring[1]];
      assert.ok(new Set(ring.map(key)).size >= 3, `${c.name} at ${tolerance}: ${ring.length} points`);
      assert.ok(2 * area(ring) >= c.full, `${c.name} at ${tolerance}: area ${area(ring)} of ${c.full}`);
      const box = (r) => [0, 1].flatMap((i) => [Math.min(...r.map((p) => p[i])), Math.max(...r.map((p) => p[i]))]);
      const stored = c.units[c.ring[0]][c.ring[1]];
      assert.deepEqual(box(ring), box(stored), `${c.name} at ${tolerance}: box`);
    }
  }
  // The strip's neighbours keep its pins too: no gap opens along it.
  const [[a], [s], [b]] = simplified([[above], [strip], [below]], 1000);
  for (const e of edgesOf(s)) {
    const inA = edgesOf(a).includes(e), inB = edgesOf(b).includes(e);
    assert.ok(inA || inB || e === "0,0|0,3" || e === "200,0|200,3", `strip edge ${e} has no neighbour`);
  }
});

test("an enclave's ring is the same in the enclave and in the hole around it", () => {
  //  +-----------+
  //  |  outer    |   the enclave's ring has no junction: both sides start
  //  |   (in)    |   it at its lowest vertex and keep the same points
  //  +-----------+
  const ring = Array.from({ length: 24 }, (_, i) => [Math.round(500 + 100 * Math.cos(i / 3.82)), Math.round(500 + 80 * Math.sin(i / 3.82))]);
  const hole = ring.slice(5).concat(ring.slice(0, 5)).reverse();
  const frame = [[0, 0], [1000, 0], [1000, 1000], [0, 1000]];
  for (const tolerance of [1, 5, 20, 60, 400]) {
    const [[inner], [, holeRing]] = simplified([[ring], [frame, hole]], tolerance);
    assert.deepEqual(inner.map(key).sort(), holeRing.map(key).sort(), `tolerance ${tolerance}`);
    assert.ok(inner.length >= 3);
  }
});

test("the inputs are left as they were and a tolerance below zero keeps every point", () => {
  const units = [[west], [east]];
  const copy = JSON.stringify(units);
  const [[a], [b]] = simplified(units, -1);
  assert.equal(JSON.stringify(units), copy);
  assert.deepEqual(a, west);
  assert.deepEqual(b, east);
});
