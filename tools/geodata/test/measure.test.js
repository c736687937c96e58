import { test } from "node:test";
import assert from "node:assert/strict";
import { roundHalfEven, unitSize, areaKm2, labelPoint, pointInRing } from "../measure.js";
import { metresPerUnit, inverse } from "../projection.js";

test("roundHalfEven", () => {
  for (const [v, r] of [[0.5, 0], [1.5, 2], [2.5, 2], [2.4, 2], [2.6, 3], [7, 7], [12.5, 12]]) assert.equal(roundHalfEven(v), r, String(v));
});

test("size is the largest ring's shoelace area, halves to even", () => {
  const tri = [[0, 0], [5, 0], [0, 1]]; // area 2.5
  const square = [[0, 0], [2, 0], [2, 2], [0, 2]]; // area 4, anticlockwise on screen
  assert.equal(unitSize([tri]), 2);
  assert.equal(unitSize([[[0, 0], [7, 0], [0, 1]]]), 4); // 3.5 -> 4
  assert.equal(unitSize([tri, square.slice().reverse()]), 4);
});

test("areaKm2 subtracts holes and uses the ground scale of the latitude", () => {
  const y = 50000;
  const outer = [[0, y], [1000, y], [1000, y + 1000], [0, y + 1000]];
  const hole = [[250, y + 250], [750, y + 250], [750, y + 750], [250, y + 750]];
  const m = metresPerUnit(inverse(0, y + 500)[1]);
  const full = (1000 * 1000 * m * m) / 1e6;
  assert.equal(areaKm2([outer]), Math.round(full * 10) / 10);
  assert.equal(areaKm2([outer, hole]), Math.round(full * 0.75 * 10) / 10);
});

test("labelPoint lies inside a U-shaped unit, not in its notch", () => {
  const u = [[0, 0], [300, 0], [300, 300], [200, 300], [200, 100], [100, 100], [100, 300], [0, 300]];
  const [x, y] = labelPoint([u]);
  assert.ok(Number.isInteger(x) && Number.isInteger(y));
  assert.ok(pointInRing(x, y, u));
  assert.ok(!(x > 100 && x < 200 && y > 100), "not in the notch");
});
