import { test } from "node:test";
import assert from "node:assert/strict";
import { loadGeodata, decodeLayer } from "./geodata.js";
import { decodePoints, encode } from "../../geo/codec.js";
import { makeFixtureRaw, rawOf, unitEntry } from "../../../tests/fixtures/geodata.js";

// Expectations from the codec's point decoder, one text at a time; the
// loader decodes all texts in one pass into one array.
function ringsOf(geo, i) {
  const out = [];
  for (let r = geo.unitRingStart[i]; r < geo.unitRingStart[i + 1]; r++) {
    const ring = [];
    for (let q = geo.ringStart[r]; q < geo.ringStart[r + 1]; q++) ring.push([geo.coords[2 * q], geo.coords[2 * q + 1]]);
    out.push(ring);
  }
  return out;
}

test("every unit's rings and bounding box come out as its texts say", () => {
  const raw = makeFixtureRaw();
  const geo = loadGeodata(raw);
  assert.equal(geo.keys.length, Object.keys(raw.plz).length);
  assert.equal(geo.coords.length, 2 * geo.ringStart[geo.ringStart.length - 1], "no surplus after the last point");
  for (const [i, key] of geo.keys.entries()) {
    const e = raw.plz[key];
    const want = e[6].map(decodePoints);
    assert.deepEqual(ringsOf(geo, i), want, key);
    const pts = want.flat();
    const box = pts.length ? [Math.min(...pts.map((p) => p[0])), Math.min(...pts.map((p) => p[1])), Math.max(...pts.map((p) => p[0])), Math.max(...pts.map((p) => p[1]))] : [e[5][0], e[5][1], e[5][0], e[5][1]];
    assert.deepEqual([...geo.bbox.subarray(4 * i, 4 * i + 4)], box, `${key} box`);
  }
});

test("texts of very different lengths, steps across zero and points off the plane", () => {
  // [label, rings of one unit]
  const cases = [
    ["one ring", [[[0, 0], [10, 0], [10, 10]]]],
    ["long steps and short", [[[79999, 102766], [-817, 5], [-816, 5], [40000, -3]], [[5, 5], [6, 5], [6, 6]]]],
    ["a ring of large points after a small one", [[[1, 1], [2, 1], [2, 2]], [[70000, 90000], [70100, 90000], [70100, 90100], [70000, 90100]]]],
  ];
  for (const [label, rings] of cases) {
    const raw = rawOf({
      D01067: unitEntry(rings, { name: "A", label: [3, 3] }),
      D01069: unitEntry([[[9, 9], [19, 9], [19, 19]]], { name: "B", label: [1, 1] }),
    });
    const geo = loadGeodata(raw);
    assert.deepEqual(ringsOf(geo, 0), rings, label);
    assert.deepEqual(ringsOf(geo, 1), [[[9, 9], [19, 9], [19, 19]]], `${label}: the unit after`);
  }
});

test("a background layer decodes line by line into one array", () => {
  const lines = [[[0, 0], [5, -5]], [[-817, 100], [-700, 120], [-650, 90]], [[3, 3], [3, 4]]];
  const layer = decodeLayer(lines.map(encode));
  assert.equal(layer.count, 3);
  const got = [];
  for (let i = 0; i < layer.count; i++) {
    const line = [];
    for (let q = layer.start[i]; q < layer.start[i + 1]; q++) line.push([layer.coords[2 * q], layer.coords[2 * q + 1]]);
    got.push(line);
  }
  assert.deepEqual(got, lines);
  assert.equal(layer.coords.length, 2 * layer.start[3]);
});
