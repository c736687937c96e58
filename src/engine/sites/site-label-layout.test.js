import { test } from "node:test";
import assert from "node:assert/strict";
import { labelSides, MAX_LAID_OUT } from "./site-label-layout.js";

const label = (x, y, w = 80) => ({ x, y, w, h: 13, reach: 6 });

test("labels stand right of their symbols, go left where the right is taken, and give way where both are", () => {
  for (const [what, labels, want] of [
    ["apart", [label(0, 0), label(0, 40)], ["right", "right"]],
    // The second site's label would run into the first's: it goes left.
    ["one above the other", [label(0, 0), label(0, 10)], ["right", "left"]],
    // A third between them finds both sides taken.
    ["crowded", [label(0, 0), label(0, 10), label(0, 5)], ["right", "left", "none"]],
    // A label never lies over another site's symbol.
    ["over a symbol", [label(0, 0, 120), label(60, 0, 20)], ["left", "right"]],
  ]) assert.deepEqual(labelSides(labels), want, what);
});

test("a map too full of labels is left as it is", () => {
  const many = Array.from({ length: MAX_LAID_OUT + 1 }, () => label(0, 0));
  assert.ok(labelSides(many).every((s) => s === "right"));
});
