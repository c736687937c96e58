import { test } from "node:test";
import assert from "node:assert/strict";
import { outline, edgeUse, roundedRings } from "./check.js";

const sq = (x, y, s = 10) => [[x, y], [x + s, y], [x + s, y + s], [x, y + s]];

// [case, units (each a list of rings), outline rings]
const CASES = [
  ["one square", [[sq(0, 0)]], 1],
  ["two squares sharing an edge", [[sq(0, 0)], [sq(10, 0)]], 1],
  ["a border vertex only one side has leaves a sliver", [[sq(0, 0)], [[[10, 0], [20, 0], [20, 10], [10, 10], [10, 5]]]], 2],
  ["an enclave written twice leaves no hole", [[sq(0, 0, 30), sq(10, 10)], [sq(10, 10)]], 1],
  ["a gap between units is a hole", [[sq(0, 0, 30), sq(10, 10)]], 2],
  ["two units apart", [[sq(0, 0)], [sq(20, 0)]], 2],
];

test("the outline check counts the rings left after dissolving", () => {
  for (const [what, units, rings] of CASES) assert.equal(outline(units).rings, rings, what);
});

test("edge use counts how often each undirected edge occurs", () => {
  assert.deepEqual(edgeUse([[sq(0, 0)], [sq(10, 0)]]), { 1: 6, 2: 1 });
});

test("rings are projected, rounded and cleaned of repeated points", () => {
  const geometry = { type: "Polygon", coordinates: [[[16, 48], [16, 48], [16.0000001, 48], [16.1, 48], [16.1, 48.1], [16, 48]]] };
  const [ring] = roundedRings(geometry);
  assert.equal(ring.length, 3);
  assert.ok(ring.every(([x, y]) => Number.isInteger(x) && Number.isInteger(y)));
});
