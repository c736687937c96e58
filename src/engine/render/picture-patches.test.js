import { test } from "node:test";
import assert from "node:assert/strict";
import { pathBox, patchRects, rectBox } from "./picture-patches.js";

test("the box of path data follows relative and absolute steps and refuses what it cannot bound", () => {
  const cases = [
    ["M10 20l5 -3l-20 0z", [-5, 17, 15, 20]],
    ["M10 20l5 -3 -20 0zM100 100L90 110", [-5, 17, 100, 110]],
    // A relative move after a closed ring starts from the ring's start.
    ["M10 10l10 0 0 10zm-5 -5l1 1", [5, 5, 20, 20]],
    ["M1.5 2.5L-3.25 4", [-3.25, 2.5, 1.5, 4]],
    ["M0 0C10 10 20 20 30 30", null],
    ["M0 0l5", null],
    ["", null],
  ];
  for (const [d, box] of cases) assert.deepEqual(pathBox(d), box, d);
});

test("patch rectangles lie on the picture's pixels, reach what paths paint around their boxes, and overlapping ones merge", () => {
  // 1000 x 500 map units drawn at 200 x 100 pixels; 1 map unit per CSS pixel.
  const picture = { box: { x: 100, y: 50, w: 1000, h: 500 }, pixels: [200, 100], scale: 1 };
  // The paint reach (8 CSS pixels = 8 map units) widens each box before it is snapped outwards.
  assert.deepEqual(patchRects([[300, 150, 310, 160]], picture), [[38, 18, 44, 24]]);
  // Two boxes that overlap once widened are one patch; a far one is a patch of its own; one outside the picture none.
  const rects = patchRects([[300, 150, 310, 160], [320, 150, 330, 160], [900, 400, 905, 405], [5000, 5000, 5001, 5001]], picture);
  assert.deepEqual(rects, [[38, 18, 48, 24], [158, 68, 163, 73]]);
  // Clamped to the picture.
  assert.deepEqual(patchRects([[90, 40, 120, 60]], picture), [[0, 0, 6, 4]]);
  // A pixel rectangle back in map units.
  assert.deepEqual(rectBox([38, 18, 44, 24], picture), { x: 290, y: 140, w: 30, h: 30 });
});
