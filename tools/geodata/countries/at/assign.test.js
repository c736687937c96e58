import { test } from "node:test";
import assert from "node:assert/strict";
import { loadMunicipalities } from "./municipalities.js";
import { voronoiCells } from "./cells.js";
import { cutByCells } from "./mosaic.js";
import { assignPieces, mergeByCode } from "./assign.js";
import { pointInRing } from "../../measure.js";

// A U-shaped municipality (30001) around a square one (30002), in units of
// 0.01° from 16° E, 48° N:
//
//   3 +----+----+----+      A's seed a sits in the left arm, B's seed b in
//     | a  |    | f  |      the base. A's Voronoi cell also reaches over the
//   2 |    | 30 |    |      gap into the right arm (f), which is cut off
//     |    | 002|    |      from a: that fragment must join the neighbour
//   1 |    +----+    |      with the longest common border. On the ground
//     |       b      |      (0.01° of longitude is 0.67 of 0.01° of
//   0 +--------------+      latitude here) that is 30002's code C along
//     0    1    2    3      the arm's straight side, not B along the
//                           flat cell edge below f.
const P = ([x, y]) => [16 + x / 100, 48 + y / 100];
const arcs = [
  [[1, 3], [1, 1], [2, 1], [2, 3]].map(P),
  [[2, 3], [3, 3], [3, 0], [0, 0], [0, 3], [1, 3]].map(P),
  [[2, 3], [1, 3]].map(P),
];
const topology = {
  type: "Topology",
  arcs,
  objects: { gemeinden: { type: "GeometryCollection", geometries: [
    { type: "Polygon", arcs: [[1, 0]], properties: { iso: "30001", name: "U" } },
    { type: "Polygon", arcs: [[~2, ~0]], properties: { iso: "30002", name: "Mitte" } },
  ] } },
};

const polygonsOf = (g) => (g.type === "Polygon" ? [g.coordinates] : g.coordinates);
const holds = (g, p) => polygonsOf(g).some((poly) => poly.reduce((inside, r) => (pointInRing(p[0], p[1], r) ? !inside : inside), false));

async function construct(seeds) {
  const mun = loadMunicipalities(topology);
  const u = mun.byIso.get("30001");
  const plans = new Map([
    ["30001", { kind: "split", codes: ["A", "B"], seeds }],
    ["30002", { kind: "whole", code: "C" }],
  ]);
  const cells = voronoiCells(u.polygons, seeds, (p) => mun.contains(u, p)).map((c) => ({ ...c, iso: "30001" }));
  const cut = await cutByCells(topology, mun.geometries, cells);
  const { pieces, joined } = assignPieces(cut, mun.list, plans, cells);
  return { ...mergeByCode(cut, pieces), joined };
}

const A_TOP = P([0.5, 2.9]), F = P([2.5, 2.9]);

// [case, seeds]: in each, f ends up with C and A stays one piece.
const CUT_OFF = [
  ["a cell reaching over the gap", [
    { code: "A", point: P([0.5, 2.5]), own: true },
    { code: "B", point: P([1.5, 0.5]), own: true },
  ]],
  ["an extra seed (from a neighbouring municipality) in f anchors nothing", [
    { code: "A", point: P([0.5, 2.5]), own: true },
    { code: "B", point: P([1.5, 0.5]), own: true },
    { code: "A", point: P([2.5, 2.9]), own: false },
  ]],
  ["an own seed in f, apart from two seeds of A in the left arm, leaves no island", [
    { code: "A", point: P([0.5, 2.5]), own: true },
    { code: "A", point: P([0.5, 1.5]), own: true },
    { code: "A", point: P([2.5, 2.9]), own: true },
    { code: "B", point: P([1.5, 0.5]), own: true },
  ]],
];

for (const [what, seeds] of CUT_OFF) {
  test(`a cut-off fragment joins the neighbour with the longest common border: ${what}`, async () => {
    const { geometries, joined } = await construct(seeds);
    assert.ok(joined >= 1);
    const a = geometries.get("A"), b = geometries.get("B"), c = geometries.get("C");
    assert.equal(a.type, "Polygon", "A is left in one piece");
    assert.ok(holds(a, A_TOP));
    assert.ok(holds(c, F), "the fragment went to C");
    assert.ok(!holds(a, F) && !holds(b, F));
    assert.equal(c.type, "Polygon");
  });
}
