import { test } from "node:test";
import assert from "node:assert/strict";
import { separateSeeds, voronoiCells } from "./cells.js";
import { metresPerDegree } from "./ground.js";

const K = metresPerDegree(48);
const at = (code, point, own = true) => ({ code, point, own });

test("seeds of one code on one spot become one seed, own if any of them is", () => {
  const out = separateSeeds([at("A", [16, 48], false), at("A", [16, 48], true), at("B", [16.1, 48])], K);
  assert.deepEqual(out, [at("A", [16, 48], true), at("B", [16.1, 48])]);
});

test("seeds of different codes on one spot are spread apart, within the municipality", () => {
  // Only points east of 16° count as inside: the spread must keep own seeds there.
  const inside = ([lon]) => lon > 16;
  const out = separateSeeds([at("A", [16.0001, 48]), at("B", [16.0001, 48]), at("C", [16.0001, 48])], K, inside);
  assert.equal(out.length, 3);
  assert.equal(new Set(out.map((s) => s.point.join())).size, 3);
  for (const s of out) assert.ok(inside(s.point), `${s.code} at ${s.point}`);
});

test("the cells cover the municipality's box and meet along common edges", () => {
  const square = [[[[16, 48], [16.02, 48], [16.02, 48.02], [16, 48.02], [16, 48]]]];
  const cells = voronoiCells(square, [at("A", [16.005, 48.01]), at("B", [16.015, 48.01]), at("B", [16.015, 48.01])], () => true);
  assert.equal(cells.length, 2);
  const [a, b] = cells;
  // The bisector of the two seeds is the meridian 16.01°: both cells carry it.
  const onIt = (cell) => cell.polygon.filter(([lon]) => Math.abs(lon - 16.01) < 1e-12).map((p) => p.join());
  assert.deepEqual(onIt(a).sort(), [...new Set(onIt(b))].sort().filter((p) => onIt(a).includes(p)));
  assert.equal(new Set(onIt(a)).size, 2);
  for (const cell of cells) {
    const lons = cell.polygon.map((p) => p[0]), lats = cell.polygon.map((p) => p[1]);
    assert.ok(Math.min(...lats) < 48 && Math.max(...lats) > 48.02, "cells reach beyond the box in latitude");
    assert.ok(cell.code === "A" ? Math.min(...lons) < 16 : Math.max(...lons) > 16.02);
  }
});
