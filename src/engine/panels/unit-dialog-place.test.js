import { test } from "node:test";
import assert from "node:assert/strict";
import { placeBeside } from "./unit-dialog-place.js";

const item = (left, top, right, bottom) => ({ left, top, right, bottom });
const covers = (at, w, h, it) => at.left < it.right && it.left < at.left + w && at.top < it.bottom && it.top < at.top + h;

test("the dialog goes beside its item, right first, then left, below or above, inside the window", () => {
  const [w, h, W, H] = [320, 270, 1100, 700];
  for (const [what, it, want] of [
    ["room on the right", item(400, 300, 460, 360), { left: 474, top: 195 }],
    ["at the right edge: left of it", item(900, 300, 960, 360), { left: 566, top: 195 }],
    ["wide item: below it", item(200, 100, 1000, 250), { left: 440, top: 264 }],
    ["wide item low down: above it", item(200, 450, 1000, 600), { left: 440, top: 166 }],
  ]) {
    const at = placeBeside(it, w, h, W, H);
    assert.deepEqual(at, want, what);
    assert.ok(!covers(at, w, h, it), `${what}: the item stays clear`);
  }
  // An item that fills the window: the dialog covers it as little as it can, inside the window.
  const at = placeBeside(item(0, 0, 1100, 700), w, h, W, H);
  assert.ok(at.left >= 8 && at.top >= 8 && at.left + w <= W - 8 && at.top + h <= H - 8);
});
