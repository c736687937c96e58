import { test } from "node:test";
import assert from "node:assert/strict";
import { createDragWay } from "./drag-way.js";

const gaps = (ms, n = 8) => Array(n).fill(ms);

test("a drag tries each way once, then takes the faster one", () => {
  const cases = [
    // [transform frames, display frames, the way taken after both]
    ["hiding saves a lot (chromium)", 33, 17, "display"],
    ["hiding saves nothing (WebKitGTK)", 28, 29, "transform"],
    ["hiding saves too little for its slow frame", 30, 26, "transform"],
  ];
  for (const [what, t, d, chosen] of cases) {
    const way = createDragWay();
    assert.equal(way.next(), "transform", what);
    way.record("transform", gaps(t));
    assert.equal(way.next(), "display", what);
    way.record("display", gaps(d));
    assert.equal(way.next(), chosen, what);
  }
});

test("short drags teach nothing, and later drags revise the choice", () => {
  const way = createDragWay();
  way.record("transform", gaps(33, 3));
  assert.equal(way.next(), "transform");
  way.record("transform", [40, 33, 31, 33, 90, 33]);
  way.record("display", gaps(17));
  assert.equal(way.next(), "display");
  // Hidden paths got slow (a bigger picture, say): back to the transform.
  way.record("display", gaps(45));
  assert.equal(way.next(), "transform");
});
