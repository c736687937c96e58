import { test } from "node:test";
import assert from "node:assert/strict";
import { simplifyTopology } from "../simplify.js";

// Two units side by side; their common border (arc 0) wiggles by 1 unit.
//   A: x 0..100, B: x 100..110 (small)
const wiggle = [];
for (let y = 0; y <= 100; y += 10) wiggle.push([100 + (y % 20 ? 1 : 0), y]);
function twoUnits() {
  return {
    arcs: [
      wiggle,
      [[100, 100], [0, 100], [0, 0]],
      [[100, 0], [110, 0], [110, 100]],
      [[0, 0], [100, 0]],
      [[110, 100], [100, 100]],
    ],
    objects: { u: { geometries: [
      { type: "Polygon", arcs: [[0, 1, 3]] },
      { type: "Polygon", arcs: [[~0, 2, 4]] },
    ] } },
  };
}

test("a shared arc takes the finer tolerance of the units beside it", () => {
  const coarseForLarge = (area) => (area > 5000 ? 5 : 0.5);
  const out = simplifyTopology(twoUnits(), coarseForLarge);
  assert.equal(out.arcs[0].length, wiggle.length, "the small unit keeps the wiggle of its border");
  const coarse = simplifyTopology(twoUnits(), () => 5);
  assert.deepEqual(coarse.arcs[0], [wiggle[0], wiggle[wiggle.length - 1]], "arc ends are kept");
});

test("a ring made of one closed arc keeps three distinct points", () => {
  const circle = [];
  for (let i = 0; i < 32; i++) circle.push([Math.cos(i / 5) * 3, Math.sin(i / 5) * 3]);
  circle.push(circle[0]);
  const topo = { arcs: [circle], objects: { u: { geometries: [{ type: "Polygon", arcs: [[0]] }] } } };
  const out = simplifyTopology(topo, () => 1000);
  const distinct = new Set(out.arcs[0].map((p) => p.join()));
  assert.ok(distinct.size >= 3, `kept ${distinct.size} distinct points`);
});

test("the input topology is not changed", () => {
  const topo = twoUnits();
  const copy = JSON.parse(JSON.stringify(topo));
  simplifyTopology(topo, () => 5);
  assert.deepEqual(topo, copy);
});
