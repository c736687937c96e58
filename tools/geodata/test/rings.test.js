import { test } from "node:test";
import assert from "node:assert/strict";
import { cleanRing, canonicalRing, geometryRings, twiceArea } from "../rings.js";
import { roundArcs } from "../round.js";

test("cleanRing removes repeats, spikes and the closing point, and drops collapsed rings", () => {
  const cases = [
    ["closing point", [[0, 0], [4, 0], [4, 4], [0, 0]], [[0, 0], [4, 0], [4, 4]]],
    ["repeated point", [[0, 0], [4, 0], [4, 0], [4, 4]], [[0, 0], [4, 0], [4, 4]]],
    ["spike A,B,A inside", [[0, 0], [4, 0], [9, 9], [4, 0], [4, 4]], [[0, 0], [4, 0], [4, 4]]],
    ["spike across the seam", [[9, 9], [0, 0], [4, 0], [4, 4], [0, 0]], [[0, 0], [4, 0], [4, 4]]],
    ["two distinct points", [[0, 0], [4, 0], [0, 0], [4, 0]], null],
    ["one point", [[1, 1], [1, 1], [1, 1]], null],
    // Collinear but three distinct points: kept, it is a valid (empty) ring.
    ["collinear", [[0, 0], [2, 0], [4, 0]], [[0, 0], [2, 0], [4, 0]]],
  ];
  for (const [name, input, expected] of cases) assert.deepEqual(cleanRing(input), expected, name);
});

test("cleanRing keeps every undirected edge's count parity", () => {
  const edges = (ring) => {
    const m = new Map();
    for (let i = 0; i < ring.length; i++) {
      const a = ring[i].join(), b = ring[(i + 1) % ring.length].join();
      if (a === b) continue; // a repeated point is no edge
      const k = a < b ? `${a}|${b}` : `${b}|${a}`;
      m.set(k, (m.get(k) ?? 0) + 1);
    }
    return m;
  };
  const input = [[0, 0], [5, 0], [7, 2], [5, 0], [5, 5], [5, 5], [0, 5], [0, 0]];
  const before = edges(input.slice(0, -1));
  const after = edges(cleanRing(input));
  for (const [k, n] of before) assert.equal((after.get(k) ?? 0) % 2, n % 2, k);
});

test("canonicalRing writes a ring and its reverse, from any start, the same way", () => {
  const ring = [[3, 1], [5, 4], [1, 6], [0, 2]];
  const forms = [ring, ring.slice().reverse(), ring.slice(2).concat(ring.slice(0, 2))].map(canonicalRing);
  for (const f of forms) assert.deepEqual(f, forms[0]);
  assert.deepEqual(forms[0][0], [0, 2]);
  assert.ok(twiceArea(forms[0]) > 0, "clockwise on the screen");
});

test("geometryRings follows reversed arcs and gives an enclave and its hole the same ring", () => {
  //  (0,0)-----(6,0)      outer square: arc 0 (closed)
  //    |  (2,2)-(4,2)|    enclave square: arc 1 (closed), used by both units
  //    |  (2,4)-(4,4)|
  //  (0,6)-----(6,6)
  const topo = roundArcs({
    arcs: [
      [[0, 0], [6, 0], [6, 6], [0, 6], [0, 0]],
      [[2.2, 2], [4, 2.1], [4, 4], [2, 4], [2.2, 2]],
    ],
  });
  const outer = geometryRings(topo, { type: "Polygon", arcs: [[0], [~1]] });
  const enclave = geometryRings(topo, { type: "Polygon", arcs: [[1]] });
  assert.equal(outer.rings.length, 2);
  assert.deepEqual(outer.rings[1], enclave.rings[0]);
  assert.deepEqual(enclave.rings[0], [[2, 2], [4, 2], [4, 4], [2, 4]]);
});

test("geometryRings chains several arcs without doubling their shared ends", () => {
  const topo = { arcs: [[[0, 0], [4, 0], [4, 4]], [[0, 0], [0, 4], [4, 4]]] };
  const { rings } = geometryRings(topo, { type: "MultiPolygon", arcs: [[[0, ~1]]] });
  assert.deepEqual(rings, [[[0, 0], [4, 0], [4, 4], [0, 4]]]);
});
