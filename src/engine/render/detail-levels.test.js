import { test } from "node:test";
import assert from "node:assert/strict";
import { levelFor, nextLevel, createOutlineWriter, FINEST } from "./detail-levels.js";
import { buildEdgeIndex } from "../geometry/edge-index.js";
import { createDissolver } from "../geometry/outline.js";
import { createPathSink } from "./path-sink.js";
import { geoOf } from "../../../tests/fixtures/geodata.js";

test("the level is the coarsest power of two within half a screen pixel", () => {
  const cases = [
    // map units per pixel -> level (tolerance 2^level map units)
    [0.4, FINEST], [1.99, FINEST], [2, 0], [3.9, 0], [4, 1], [130, 6], [255, 6], [256, 7], [1e9, 12], [NaN, FINEST], [0, FINEST],
  ];
  for (const [scale, level] of cases) assert.equal(levelFor(scale), level, `${scale} units per pixel`);
});

test("a settled view keeps the level drawn while it is at most one level finer than needed", () => {
  const cases = [
    // [level drawn, map units per pixel, level to draw]
    [FINEST, 1, FINEST], [FINEST, 3, FINEST], [FINEST, 4, 1], [FINEST, 130, 6],
    [6, 130, 6], [5, 130, 5], [4, 130, 6], [6, 100, 5], [6, 1, FINEST], [0, 1.5, FINEST],
  ];
  for (const [current, scale, level] of cases) assert.equal(nextLevel(current, scale), level, `${current} at ${scale}`);
});

// Two units side by side whose shared border wiggles by 3 units:
//   +----~----+
//   |  a ~ b  |
//   +----~----+
function fixture() {
  const border = Array.from({ length: 11 }, (_, i) => [100 + (i % 2) * 3, 10 * i]);
  const a = [[0, 0], ...border, [0, 100]];
  const b = [...border.slice().reverse(), [200, 100], [200, 0]];
  const geo = geoOf([[a], [b]]);
  const index = buildEdgeIndex(geo);
  return { geo, index, writer: createOutlineWriter(geo, index, createDissolver(index)) };
}
const text = (writer, members, level) => {
  const sink = createPathSink(64);
  writer.write(sink, Int32Array.from(members), 0, members.length, level);
  return sink.join();
};

test("the finest level writes the stored rings; coarser levels drop the wiggle on both sides alike", () => {
  const { writer } = fixture();
  assert.equal(text(writer, [0], FINEST), "M0 0l100 0 3 10-3 10 3 10-3 10 3 10-3 10 3 10-3 10 3 10-3 10-100 0z");
  // Tolerance 4 > 3: the border goes straight, kept only at its ends and at
  // the points that hold each unit's box.
  const a = text(writer, [0], 2), b = text(writer, [1], 2);
  assert.ok(a.length < text(writer, [0], FINEST).length);
  const points = (d) => {
    const out = [];
    let x = 0, y = 0;
    const nums = d.match(/-?\d+/g).map(Number);
    for (let i = 0; i < nums.length; i += 2) out.push(i ? `${(x += nums[i])},${(y += nums[i + 1])}` : `${(x = nums[0])},${(y = nums[1])}`);
    return out;
  };
  const onBorder = (d) => points(d).filter((p) => { const x = Number(p.split(",")[0]); return x >= 100 && x <= 103; }).sort();
  assert.deepEqual(onBorder(a), onBorder(b));
  // Both units together: the dissolved outline at that level.
  assert.match(text(writer, [0, 1], 2), /^M\d+ \d+l.*z$/);
});

test("path data of a base map at a level is made once and kept", () => {
  const { writer } = fixture();
  const base = { count: 2, members: Int32Array.from([0, 1]), memberStart: Int32Array.from([0, 1, 2]) };
  const first = writer.basePaths(base, 3);
  assert.equal(writer.basePaths(base, 3), first);
  assert.deepEqual(first, [text(writer, [0], 3), text(writer, [1], 3)]);
  assert.equal(writer.shapePath(base.members, 3), writer.shapePath(base.members, 3));
});
