import { test } from "node:test";
import assert from "node:assert/strict";
import { buildEdgeIndex } from "./edge-index.js";
import { geoOf, square as sq } from "../../../tests/fixtures/geodata.js";

// The index the slow, plain way: vertices numbered in the order their
// positions first occur, each unit's edges as sorted "lower-higher" pairs
// in ring order, edges of no length left out.
function plainIndex(units) {
  const ids = new Map();
  const vx = [], vy = [];
  const id = ([x, y]) => {
    const k = `${x},${y}`;
    if (!ids.has(k)) {
      ids.set(k, vx.length);
      vx.push(x);
      vy.push(y);
    }
    return ids.get(k);
  };
  for (const rings of units) for (const ring of rings) ring.forEach(id);
  const unitPairs = units.map((rings) =>
    rings.flatMap((ring) =>
      ring
        .map((p, i) => [id(p), id(ring[(i + 1) % ring.length])])
        .filter(([a, b]) => a !== b)
        .map(([a, b]) => (a < b ? `${a}-${b}` : `${b}-${a}`)),
    ),
  );
  return { vx, vy, unitPairs, edgeCount: new Set(unitPairs.flat()).size };
}

test("the index numbers vertices and edges as a plain count does", async (t) => {
  const cases = [
    //  +--+--+   a and b run their shared edge in opposite directions
    //  |a |b |
    //  +--+--+
    { name: "neighbours, opposite directions", units: [[sq(0, 0)], [sq(10, 0)]] },
    //  b runs the shared edge the same way as a (drawn clockwise)
    { name: "neighbours, same direction", units: [[sq(0, 0)], [[[10, 0], [10, 10], [20, 10], [20, 0]]]] },
    //  +-----+   b's ring starts in the middle of the border it shares
    //  |a    |   with a, so the shared run wraps round b's ring start
    //  +--+--+   and round a's
    //  | b   |
    //  +-----+
    {
      name: "shared run across both ring starts",
      units: [
        [[[10, 10], [20, 10], [20, 20], [0, 20], [0, 10], [5, 10]]],
        [[[5, 10], [0, 10], [0, 0], [20, 0], [20, 10], [10, 10]]],
      ],
    },
    //  +-----+   a pinched ring: it passes (10,10) twice, and b runs
    //  | \a/ |   along a's border where a's own ring comes back
    //  +--+--+
    //  |  b  |
    //  +-----+
    {
      name: "pinched ring and a neighbour",
      units: [
        [[[0, 10], [10, 10], [0, 20], [20, 20], [10, 10], [20, 10]]],
        [[[0, 0], [20, 0], [20, 10], [10, 10], [0, 10]]],
      ],
    },
    //  three units meet at (10,10): runs break there and start anew
    //  +--+--+
    //  |a |b |
    //  +--+--+
    //  |  c  |
    //  +-----+
    {
      name: "three units at one vertex",
      units: [[sq(0, 10)], [sq(10, 10)], [[[0, 0], [20, 0], [20, 10], [10, 10], [0, 10]]]],
    },
    //  (-10,10)+--+(0,10)       one ring: the triangle, back at its
    //            \/|  \          start (0,0), then out to (0,10) and a
    //              | / (10,10)   spike that ends where it began; the
    //        (0,0) +--+(10,0)    point after the return matches the
    //                            ring's last point, not yet numbered
    {
      name: "ring back at its own start",
      units: [[[[0, 0], [10, 0], [10, 10], [0, 0], [0, 10], [-10, 10], [0, 10]]]],
    },
    //  a repeated point and a ring of one point give no edge
    { name: "repeated point, ring of one point", units: [[[[0, 0], [10, 0], [10, 0], [10, 10]], [[30, 30]]], [[[10, 0], [0, 0], [0, -10]]]] },
    //  an enclave written twice: once as a's hole, once as b's ring
    { name: "enclave", units: [[sq(0, 0, 30), sq(10, 10)], [sq(10, 10)]] },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const index = buildEdgeIndex(geoOf(c.units));
      const want = plainIndex(c.units);
      assert.deepEqual(Array.from(index.vx), want.vx);
      assert.deepEqual(Array.from(index.vy), want.vy);
      assert.equal(index.vertexCount, want.vx.length);
      assert.equal(index.edgeCount, want.edgeCount);
      for (let e = 0; e < index.edgeCount; e++) assert.ok(index.edgeA[e] < index.edgeB[e], "an edge names its lower vertex first");
      const got = c.units.map((_, u) =>
        Array.from(index.unitEdges.subarray(index.unitEdgeStart[u], index.unitEdgeStart[u + 1]), (e) => `${index.edgeA[e]}-${index.edgeB[e]}`),
      );
      assert.deepEqual(got, want.unitPairs);
    });
  }
});
