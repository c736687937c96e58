import { test } from "node:test";
import assert from "node:assert/strict";
import { loadGeodata } from "../state/geodata.js";
import { buildEdgeIndex } from "./edge-index.js";
import { createDissolver } from "./outline.js";
import { buildBaseMap } from "../state/basemaps.js";
import { makeFixtureRaw, rawOf, square as sq } from "../../../tests/fixtures/geodata.js";
import { decodePoints } from "../../geo/codec.js";

const decodeRing = (s) => decodePoints(s);

// Every edge counted, or inner borders skipped by the border runs.
const MODES = [
  ["counted", { runsAbove: Infinity }],
  ["by border runs", { runsAbove: 0 }],
];

function outline(raw, keys, options) {
  const geo = loadGeodata(raw);
  const index = buildEdgeIndex(geo);
  const { dissolve } = createDissolver(index, options);
  const members = keys.map((k) => geo.index.get(k));
  const rings = [];
  const result = dissolve(members, 0, members.length, (ids, s, e) => {
    rings.push(Array.from(ids.slice(s, e), (v) => [index.vx[v], index.vy[v]]));
  });
  return { ...result, rings };
}

// Even-odd point test over a set of rings.
function inside(rings, x, y) {
  let c = false;
  for (const r of rings) {
    for (let i = 0, j = r.length - 1; i < r.length; j = i++) {
      const [xi, yi] = r[i], [xj, yj] = r[j];
      if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) c = !c;
    }
  }
  return c;
}

test("outlines of small groups", async (t) => {
  //  +--+--+      a b     two squares side by side: one ring of six
  //  |a |b |              vertices (the ends of the shared edge stay)
  //  +--+--+
  const cases = [
    { name: "two neighbours", units: { D00001: [sq(0, 0)], D00002: [sq(10, 0)] }, rings: [6] },
    { name: "block of four loses its centre vertex", units: { D00001: [sq(0, 0)], D00002: [sq(10, 0)], D00003: [sq(0, 10)], D00004: [sq(10, 10)] }, rings: [8] },
    // Corner contact: the outline passes (10,10) twice; walked as two simple rings.
    { name: "touching at a corner", units: { D00001: [sq(0, 0)], D00002: [sq(10, 10)] }, rings: [4, 4] },
    // Enclave: written twice, as its own ring and as the hole ring around it.
    { name: "ring with its enclave", units: { D00001: [sq(0, 0, 30), sq(10, 10)], D00002: [sq(10, 10)] }, rings: [4] },
    { name: "ring around a hole alone", units: { D00001: [sq(0, 0, 30), sq(10, 10)] }, keys: ["D00001"], rings: [4, 4] },
    { name: "separate islands", units: { D00001: [sq(0, 0), sq(50, 50)], D00002: [sq(10, 0)] }, rings: [4, 6] },
    // A unit listed twice counts twice: its own edges are even, the border
    // it shares with b odd (three times), so b alone is left.
    { name: "a member listed twice", units: { D00001: [sq(0, 0)], D00002: [sq(10, 0)] }, keys: ["D00001", "D00001", "D00002"], rings: [4] },
    //  +--+--+--+   a and c do not touch; b between them is not in the
    //  |a |b |c |   group, so a's and c's borders with b stay
    //  +--+--+--+
    { name: "a gap in the row", units: { D00001: [sq(0, 0)], D00002: [sq(10, 0)], D00003: [sq(20, 0)] }, keys: ["D00001", "D00003"], rings: [4, 4] },
  ];
  for (const c of cases) {
    for (const [mode, options] of MODES) {
      await t.test(`${c.name}, ${mode}`, () => {
        const { rings, loose } = outline(rawOf(c.units), c.keys ?? Object.keys(c.units), options);
        assert.equal(loose, 0);
        assert.deepEqual(rings.map((r) => r.length).sort((a, b) => a - b), c.rings);
      });
    }
  }
});

test("an outline fills exactly what its members fill (fixture, every base map)", () => {
  const raw = makeFixtureRaw();
  const geo = loadGeodata(raw);
  const index = buildEdgeIndex(geo);
  const [counted, byRuns] = MODES.map(([, options]) => createDissolver(index, options).dissolve);
  for (const basis of ["de", "bl", "lk", "gem", "plz1", "plz2", "plz3", "plz4"]) {
    const b = buildBaseMap(geo, basis, { D: true, A: true, C: true });
    for (let g = 0; g < b.count; g++) {
      const rings = [];
      const { loose } = counted(b.members, b.memberStart[g], b.memberStart[g + 1], (ids, s, e) =>
        rings.push(Array.from(ids.slice(s, e), (v) => [index.vx[v], index.vy[v]])),
      );
      assert.equal(loose, 0, `${basis} ${b.keys[g]}`);
      // Both ways give the same rings, in the same order, from the same start.
      const again = [];
      byRuns(b.members, b.memberStart[g], b.memberStart[g + 1], (ids, s, e) =>
        again.push(Array.from(ids.slice(s, e), (v) => [index.vx[v], index.vy[v]])),
      );
      assert.deepEqual(again, rings, `${basis} ${b.keys[g]} by border runs`);
      const memberRings = [];
      for (let j = b.memberStart[g]; j < b.memberStart[g + 1]; j++) {
        const rs = raw.plz[geo.keys[b.members[j]]][6];
        memberRings.push(rs);
      }
      const [x0, y0, x1, y1] = b.bbox.slice(4 * g, 4 * g + 4);
      // Probe points off the grid lines, so no probe lies on an edge.
      for (let x = x0 + 137; x < x1; x += 1013) {
        for (let y = y0 + 211; y < y1; y += 997) {
          const want = memberRings.some((rs) => inside(rs.map(decodeRing), x, y));
          assert.equal(inside(rings, x, y), want, `${basis} ${b.keys[g]} at ${x},${y}`);
        }
      }
    }
  }
});

test("a loose end can not hang the walk and is reported", () => {
  // a-b-c-d open path plus a closed triangle: the path's edges are dropped.
  const index = {
    vx: Int32Array.from([0, 1, 2, 3, 10, 11, 10]),
    vy: Int32Array.from([0, 0, 0, 0, 10, 10, 11]),
    edgeA: Int32Array.from([0, 1, 2, 4, 5, 4]),
    edgeB: Int32Array.from([1, 2, 3, 5, 6, 6]),
    unitEdgeStart: Int32Array.from([0, 3, 6]),
    unitEdges: Int32Array.from([0, 1, 2, 3, 4, 5]),
    vertexCount: 7,
    edgeCount: 6,
  };
  const { dissolve } = createDissolver(index);
  const rings = [];
  const members = Int32Array.from([0, 1]);
  const r = dissolve(members, 0, 2, (ids, s, e) => rings.push(Array.from(ids.slice(s, e))));
  assert.equal(r.rings, 1);
  assert.ok(r.loose > 0);
  assert.deepEqual(rings[0].sort(), [4, 5, 6]);
  assert.deepEqual(Array.from(members), [0, 1], "members are not changed");
  // The scratch state is reset: the same call gives the same answer.
  const again = [];
  dissolve(members, 0, 2, (ids, s, e) => again.push(Array.from(ids.slice(s, e)).sort()));
  assert.deepEqual(again, rings);
});

test("the vertex table grows when nearly every point is distinct", () => {
  // 2000 squares that share nothing: 8000 distinct points and edges.
  const units = {};
  for (let i = 0; i < 2000; i++) units[`D${String(i).padStart(5, "0")}`] = [sq((i % 50) * 20, Math.floor(i / 50) * 20)];
  const geo = loadGeodata(rawOf(units));
  const index = buildEdgeIndex(geo);
  assert.equal(index.vertexCount, 8000);
  assert.equal(index.edgeCount, 8000);
  const { dissolve } = createDissolver(index);
  const all = Int32Array.from(geo.keys.map((_, i) => i));
  let rings = 0;
  assert.equal(dissolve(all, 0, all.length, () => rings++).loose, 0);
  assert.equal(rings, 2000);
});

test("an edge listed hundreds of times in a group keeps its parity", async (t) => {
  //  2        a triangle of edges 0 (0-1), 1 (1-2), 2 (2-0); a second unit
  //  | \      lists edge 0 again and again: an odd total keeps the
  //  0--1     triangle, an even one opens it into a loose path
  const index = (repeats) => ({
    vx: Int32Array.from([0, 10, 0]),
    vy: Int32Array.from([0, 0, 10]),
    edgeA: Int32Array.from([0, 1, 0]),
    edgeB: Int32Array.from([1, 2, 2]),
    unitEdgeStart: Int32Array.from([0, 3, 3 + repeats]),
    unitEdges: Int32Array.from([0, 1, 2, ...new Array(repeats).fill(0)]),
    vertexCount: 3,
    edgeCount: 3,
  });
  for (const [repeats, rings] of [[254, 1], [255, 0], [256, 1], [511, 0], [512, 1]]) {
    await t.test(`${repeats + 1} times`, () => {
      const { dissolve } = createDissolver(index(repeats));
      const members = [0, 1];
      const r = dissolve(members, 0, 2, () => {});
      assert.equal(r.rings, rings);
      assert.equal(r.loose > 0, rings === 0);
      // Nothing of the count is left behind for the next group.
      assert.equal(dissolve([0], 0, 1, () => {}).rings, 1);
    });
  }
});
