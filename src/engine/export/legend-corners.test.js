import { test } from "node:test";
import assert from "node:assert/strict";
import { placeLegends, cornerBox } from "./legend-corners.js";

// A 400 × 300 image; the map is drawn where `filled` says (boxes of full cover).
function coverageOf(filled) {
  return (box) => {
    const area = (box[2] - box[0]) * (box[3] - box[1]);
    let covered = 0;
    for (const f of filled) {
      const w = Math.min(box[2], f[2]) - Math.max(box[0], f[0]);
      const h = Math.min(box[3], f[3]) - Math.max(box[1], f[1]);
      if (w > 0 && h > 0) covered += w * h;
    }
    return covered / area;
  };
}
const image = (filled) => ({ width: 400, height: 300, margin: 10, coverage: coverageOf(filled) });
const leftHalf = [[0, 0, 200, 300]];
const allButTopRight = [[0, 0, 200, 300], [200, 150, 400, 300]];

test("cornerBox puts the legend at the margin of each corner", () => {
  assert.deepEqual(cornerBox("tl", 100, 50, 400, 300, 10), [10, 10, 110, 60]);
  assert.deepEqual(cornerBox("br", 100, 50, 400, 300, 10), [290, 240, 390, 290]);
});

test("each legend takes the freest corner; its screen corner stays while nothing is clearly freer", () => {
  // [what, legends, drawn map, expected corners]
  const cases = [
    ["the left half drawn: right side", [{ w: 100, h: 60, corner: "bl" }], leftHalf, ["tr"]],
    ["the screen corner is as free as the best", [{ w: 100, h: 60, corner: "br" }], leftHalf, ["br"]],
    ["a nearly free screen corner stays", [{ w: 100, h: 60, corner: "br" }], [[0, 0, 200, 300], [389, 280, 400, 300]], ["br"]],
    ["only the top right free", [{ w: 100, h: 60, corner: "bl" }], allButTopRight, ["tr"]],
    ["the bigger legend chooses first, the smaller takes what is left", [{ w: 80, h: 40, corner: "tr" }, { w: 120, h: 100, corner: "bl" }], allButTopRight, ["tl", "tr"]],
    ["nothing drawn: every legend where the screen has it", [{ w: 80, h: 40, corner: "bl" }, { w: 80, h: 40, corner: "tr" }], [], ["bl", "tr"]],
  ];
  for (const [what, legends, filled, corners] of cases) {
    assert.deepEqual(placeLegends(legends, image(filled)).map((p) => p.corner), corners, what);
  }
});

test("legends too tall to share a side take corners where they do not overlap", () => {
  const tall = { w: 100, h: 200 };
  const placed = placeLegends([{ ...tall, corner: "tr" }, { ...tall, corner: "br" }], image([]));
  assert.deepEqual(placed.map((p) => p.corner), ["tr", "tl"]);
  const [a, b] = placed.map((p) => p.box);
  assert.ok(a[2] <= b[0] || b[2] <= a[0], "side by side, not on top of each other");
});
