import { test } from "node:test";
import assert from "node:assert/strict";
import { SAMPLES, gestureMode, farEnough, pointsText, outlineBox, boxesOverlap, insideOutline } from "./geometry.js";

test("gesture mode: Alt removes (also with Shift), Shift adds, else replace", () => {
  for (const [e, want] of [
    [{}, "replace"],
    [{ shiftKey: true }, "add"],
    [{ altKey: true }, "remove"],
    [{ altKey: true, shiftKey: true }, "remove"],
    [{ ctrlKey: true }, "replace"],
  ]) assert.equal(gestureMode(e), want, JSON.stringify(e));
});

test("points closer than 5 px to the last kept one are left out", () => {
  for (const [points, p, want] of [
    [[], [3, 3], true],
    [[[0, 0]], [3, 4], true], // exactly 5 px away
    [[[0, 0]], [3, 3.9], false],
    [[[0, 0], [10, 0]], [6, 0], false], // measured from the last point only
    [[[0, 0], [10, 0]], [0.5, 0], true],
  ]) assert.equal(farEnough(points, p), want, JSON.stringify([points, p]));
});

test("the polyline text and the outline's box", () => {
  const pts = [[10.5, 20], [30, 5.25], [-2, 40]];
  assert.equal(pointsText(pts), "10.5,20 30,5.25 -2,40");
  assert.equal(pointsText([]), "");
  assert.deepEqual(outlineBox(pts), { left: -2, top: 5.25, right: 30, bottom: 40 });
});

test("boxes overlap unless one lies wholly beyond a side; touching overlaps", () => {
  const box = { left: 10, top: 10, right: 20, bottom: 20 };
  for (const [other, want] of [
    [{ left: 12, top: 12, right: 14, bottom: 14 }, true], // inside
    [{ left: 0, top: 0, right: 30, bottom: 30 }, true], // around
    [{ left: 20, top: 12, right: 25, bottom: 14 }, true], // touching the right edge
    [{ left: 0, top: 20, right: 5, bottom: 25 }, false], // beside the bottom-left corner
    [{ left: 20.01, top: 12, right: 25, bottom: 14 }, false],
    [{ left: 0, top: 12, right: 9.99, bottom: 14 }, false],
    [{ left: 12, top: 0, right: 14, bottom: 9.99 }, false],
    [{ left: 12, top: 20.5, right: 14, bottom: 30 }, false],
  ]) assert.equal(boxesOverlap(box, other), want, JSON.stringify(other));
});

// A "U" opening upwards, y down:
//
//   (0,0)   (4,0) (6,0)  (10,0)
//     |       |     |      |
//     |       +-----+ (4,6)/(6,6)
//     |                    |
//   (0,10)--------------(10,10)
const U = [[0, 0], [4, 0], [4, 6], [6, 6], [6, 0], [10, 0], [10, 10], [0, 10]];

test("even-odd test against an outline closed from its last point", () => {
  for (const [x, y, want] of [
    [2, 5, true], // left arm
    [8, 5, true], // right arm
    [5, 3, false], // the notch
    [5, 8, true], // the base below the notch
    [-1, 5, false],
    [11, 5, false],
    [5, 11, false],
  ]) assert.equal(insideOutline(x, y, U), want, `${x},${y}`);
  // The closing edge counts: a triangle given by three points.
  assert.equal(insideOutline(1, 1, [[0, 0], [4, 0], [0, 4]]), true);
  assert.equal(insideOutline(3, 3, [[0, 0], [4, 0], [0, 4]]), false);
  // A figure eight: the crossed middle is counted twice, so each lobe is inside.
  const eight = [[0, 0], [10, 10], [10, 0], [0, 10]];
  assert.equal(insideOutline(2, 5, eight), true);
  assert.equal(insideOutline(8, 5, eight), true);
  assert.equal(insideOutline(5, 1, eight), false);
  // Fewer than three points enclose nothing.
  assert.equal(insideOutline(0, 0, [[0, 0]]), false);
  assert.equal(insideOutline(1, 0, [[0, 0], [2, 0]]), false);
});

test("samples: the centre first, then the four quarter points", () => {
  assert.deepEqual(SAMPLES, [[0.5, 0.5], [0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]);
});
