import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { buildStartOutlines, START_BASIS, START_MIN_LEVEL } from "./start-outlines.js";
import { readStartOutlines, withStartOutlines } from "../../src/engine/geometry/start-outlines.js";
import { loadGeodata } from "../../src/engine/state/geodata.js";
import { buildBaseMap } from "../../src/engine/state/basemaps.js";
import { buildEdgeIndex } from "../../src/engine/geometry/edge-index.js";
import { createDissolver } from "../../src/engine/geometry/outline.js";
import { createOutlineWriter, FINEST } from "../../src/engine/render/detail-levels.js";
import { createPathSink } from "../../src/engine/render/path-sink.js";
import { rawOf, square } from "../../tests/fixtures/geodata.js";

const ALL = { D: true, A: true, C: true };

// The engine's outlines made at run time from the decoded rings, beside the
// same outlines answered from the derived data (through JSON text, as the
// page carries it), at every detail level: the coarse ones from the data
// alone, the finer ones and the stored geometry by the run time's writer.
function compare(raw) {
  const data = JSON.parse(JSON.stringify(buildStartOutlines(raw)));
  const runtimeGeo = loadGeodata(raw);
  const index = buildEdgeIndex(runtimeGeo);
  const runtime = createOutlineWriter(runtimeGeo, index, createDissolver(index));
  const start = readStartOutlines(data);
  const geo = loadGeodata(raw, { boxes: start.boxes });
  let made = 0;
  const derived = withStartOutlines(() => {
    made++;
    return runtime;
  }, start);
  assert.equal(start.units, geo.keys.length);
  assert.deepEqual(Array.from(start.boxes), Array.from(runtimeGeo.bbox), "the derived boxes are the decoded rings' boxes");

  const base = buildBaseMap(geo, START_BASIS, ALL, null);
  const runtimeBase = buildBaseMap(runtimeGeo, START_BASIS, ALL, null);
  assert.deepEqual(Array.from(base.bbox), Array.from(runtimeBase.bbox));
  for (let level = START_MIN_LEVEL; level <= 12; level++) {
    assert.deepEqual(derived.basePaths(base, level), runtime.basePaths(runtimeBase, level), `path data at level ${level}`);
  }
  assert.equal(made, 0, "the start base map at the carried levels needs no outline made at run time");
  const finest = (writer, b) =>
    Array.from({ length: b.count }, (_, g) => {
      const sink = createPathSink();
      writer.write(sink, b.members, b.memberStart[g], b.memberStart[g + 1]);
      return sink.join();
    });
  assert.deepEqual(finest(derived, base), finest(runtime, runtimeBase), "path data at the stored detail");
  for (let level = 0; level < START_MIN_LEVEL; level++) {
    assert.deepEqual(derived.basePaths(base, level), runtime.basePaths(runtimeBase, level), `path data at level ${level}`);
  }
  assert.equal(made, 1, "finer detail comes from the run time's writer");
  return { data, derived, base, geo };
}

test("the derived start outlines give the run time's path data at every level", () => {
  // Two two-digit groups: D01 of three units in a row (with a unit inside
  // one of them, written as its own ring and as a hole), D02 of one unit
  // with two rings; and an Austrian unit of its own.
  const raw = rawOf({
    D01001: [square(0, 0, 40)],
    D01002: [square(40, 0, 40), square(50, 10, 10)],
    D01003: [square(50, 10, 10)],
    D01004: [[[80, 0], [97, 3], [120, 0], [121, 19], [120, 40], [101, 37], [80, 40]]],
    D02001: [square(200, 0, 30), square(260, 0, 5)],
    A1010: [square(0, 100, 30)],
  });
  const { data } = compare(raw);
  assert.equal(data.groups.length, 3);
});

test("outlines of other members are made at run time", () => {
  const raw = rawOf({ D01001: [square(0, 0, 40)], D01002: [square(40, 0, 40)], D02001: [square(200, 0, 30)] });
  const start = readStartOutlines(JSON.parse(JSON.stringify(buildStartOutlines(raw))));
  const geo = loadGeodata(raw, { boxes: start.boxes });
  const index = buildEdgeIndex(geo);
  const runtime = createOutlineWriter(geo, index, createDissolver(index));
  const derived = withStartOutlines(() => runtime, start);
  // Both D01 units with D02: no group of the start map.
  const members = Int32Array.from([0, 1, 2]);
  assert.equal(derived.text(members, FINEST), runtime.text(members, FINEST));
  assert.equal(derived.text(members.subarray(0, 1), 3), runtime.text(members.subarray(0, 1), 3));
  const plz5 = buildBaseMap(geo, "plz5", ALL, null);
  assert.deepEqual(derived.basePaths(plz5, 2), runtime.basePaths(plz5, 2));
});

// The geodata set the page is built with, where it is at hand.
const rawPath = resolve(process.env.ZELVO_RAW || "build/geodata/raw.json");
test("the start outlines of the real geodata set equal the run time's", { skip: !existsSync(rawPath) && `no geodata at ${rawPath}` }, () => {
  const { base } = compare(JSON.parse(readFileSync(rawPath, "utf8")));
  assert.ok(base.count > 100);
});
