import { test } from "node:test";
import assert from "node:assert/strict";
import { dissolve } from "../dissolve.js";

const sq = (x, y) => [[x, y], [x + 1, y], [x + 1, y + 1], [x, y + 1]];

test("dissolving counts outline rings and their edges", () => {
  // A 3x3 block of squares without its middle: one outer ring and one hole.
  const ring = [];
  for (let x = 0; x < 3; x++) for (let y = 0; y < 3; y++) if (x !== 1 || y !== 1) ring.push([sq(x, y)]);
  const cases = [
    ["two neighbours", [[sq(0, 0)], [sq(1, 0)]], { rings: 1, edges: 6 }],
    ["block with a hole", ring, { rings: 2, edges: 16 }],
    ["island apart", [[sq(0, 0)], [sq(5, 5)]], { rings: 2, edges: 8 }],
    ["pinched unit touching itself", [[[[0, 0], [1, 0], [1, 1], [2, 1], [2, 2], [1, 2], [1, 1], [0, 1]]]], { rings: 1, edges: 8 }],
  ];
  for (const [name, units, expected] of cases) {
    const r = dissolve(units);
    assert.deepEqual({ rings: r.rings, edges: r.edges }, expected, name);
  }
});
