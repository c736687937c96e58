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

test("a label over a site symbol moves aside within its unit, or is left out; a pinned one moves however small its unit", () => {
  // "abcde" at (50, 50): the box 34.5 … 65.5 × 44 … 56. The symbol sits on the label point.
  const symbol = [45, 45, 55, 55];
  const on = (items, obstacles) => placeLabels(items, { ...view, obstacles });
  const [below] = on([item(50, 50)], [symbol]);
  assert.deepEqual([below.x, below.y], [50, 55 + 2 + 6], "just below the symbol, the text unchanged");
  // [what, items, obstacles, expected label centres]
  const cases = [
    ["a symbol elsewhere changes nothing", [item(50, 50)], [[80, 80, 90, 90]], [[50, 50]]],
    ["below blocked by a second symbol: above", [item(50, 50)], [symbol, [40, 56, 60, 70]], [[50, 45 - 2 - 6]]],
    ["a unit too small for any move: left out", [item(50, 50, 40, 14)], [symbol], []],
    ["pinned on a tiny unit: moved all the same", [item(50, 50, 1, 1, { pinned: true })], [symbol], [[50, 63]]],
    ["the moved label gives way to a placed one", [item(50, 50, 40, 40), item(50, 66, 60, 60)], [symbol], [[50, 66], [50, 37]]],
  ];
  for (const [what, items, obstacles, centres] of cases) {
    assert.deepEqual(on(items, obstacles).map((c) => [c.x, c.y]), centres, what);
  }
  const untouched = item(50, 50);
  assert.equal(on([untouched], [[80, 80, 90, 90]])[0], untouched, "an unmoved label is the item itself");
});
