import { test } from "node:test";
import assert from "node:assert/strict";
import { placeLabels, CHAR_EM, LINE_EM } from "./label-placement.js";

// One map unit per pixel, a 100 x 100 view, 10 px type: "abcde" is
// 5 * CHAR_EM * 10 = 31 px wide and LINE_EM * 10 = 12 px high.
const view = { box: { x: 0, y: 0, w: 100, h: 100 }, unitsPerPx: 1, fontPx: 10 };
const item = (x, y, w = 50, h = 50, extra = {}) => ({ x, y, w, h, lines: ["abcde"], ...extra });

test("labels out of view, on units smaller than the label, or over a bigger unit's label are left out", () => {
  const big = item(50, 50, 80, 80);
  const cases = [
    ["in view", [item(50, 50)], 1],
    ["outside the view and its margin", [item(-20, 50), item(50, 130)], 0],
    ["within the 5 % margin", [item(-4, 50)], 1],
    ["unit narrower than half its label", [item(50, 50, (5 * CHAR_EM * 10) / 2 - 1, 50)], 0],
    ["unit as wide as half its label", [item(50, 50, (5 * CHAR_EM * 10) / 2 + 1, 50)], 1],
    ["unit lower than half its lines", [item(50, 50, 50, (LINE_EM * 10) / 2 - 1)], 0],
    ["two overlapping: the bigger unit wins", [item(52, 52, 40, 40), big], 1],
    ["side by side without overlap", [item(20, 50), item(80, 50)], 2],
  ];
  for (const [what, items, n] of cases) assert.equal(placeLabels(items, view).length, n, what);
  assert.equal(placeLabels([item(52, 52, 40, 40), big], view)[0], big);
});

test("pinned labels always stand and come first; the limit caps the count", () => {
  const moved = item(51, 51, 1, 1, { pinned: true });
  const out = placeLabels([item(50, 50, 90, 90), moved], view);
  assert.deepEqual(out, [moved], "the moved label stands even on a tiny unit, the other one gives way");
  const many = Array.from({ length: 10 }, (_, i) => item(5 + i * 10, 5 + i * 10, 40, 40, { lines: ["a"] }));
  assert.equal(placeLabels(many, { ...view, limit: 3 }).length, 3);
  // The view's scale counts: zoomed out ten times, the same unit is too small.
  assert.equal(placeLabels([item(500, 500)], { ...view, box: { x: 0, y: 0, w: 1000, h: 1000 }, unitsPerPx: 10 }).length, 0);
});
