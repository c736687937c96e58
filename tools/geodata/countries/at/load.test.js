import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { load, inputs, letter } from "../at.js";
import { writeFixture } from "./test-fixture.js";
import { roundedRings, edgeUse, outline } from "./check.js";
import { pointInRing } from "../../measure.js";

const polygonsOf = (g) => (g.type === "Polygon" ? [g.coordinates] : g.coordinates);
const holds = (geometry, [lon, lat]) =>
  polygonsOf(geometry).some((poly) => poly.reduce((inside, ring) => (pointInRing(lon, lat, ring) ? !inside : inside), false));

// Shoelace area in square degrees; the fixture's squares are 0.0004 each.
const squareDegrees = (geometry) => polygonsOf(geometry).reduce((s, poly) => s + poly.reduce((t, ring, i) => {
  let a = 0;
  for (let k = 1; k < ring.length; k++) a += ring[k - 1][0] * ring[k][1] - ring[k][0] * ring[k - 1][1];
  return t + (i === 0 ? 1 : -1) * Math.abs(a / 2);
}, 0), 0);

test("the module declares its letter and its four inputs", () => {
  assert.equal(letter, "A");
  assert.deepEqual(inputs, ["at/rtr-plz.json", "at/gemeinden-2021.topojson", "at/zipcodes.at.csv", "at/wof-localities-at.csv"]);
});

test("a small set: codes, names, states, districts and areas", async () => {
  const dir = writeFixture();
  try {
    const { features, report } = await load(dir);
    const by = new Map(features.map((f) => [f.code, f]));
    assert.deepEqual([...by.keys()].sort(), ["1010", "2001", "2002", "2003"]);
    assert.deepEqual(
      features.map((f) => [f.code, f.names, f.state, f.district]).sort(),
      [
        ["1010", "Wien", 16, "Wien  1., Innere Stadt"],
        ["2001", "Ahof", 17, "Testland"],
        ["2002", "Bdorf", 17, "Testland"],
        ["2003", "Bdorf-Süd", 17, "Testland"],
      ],
    );
    // Vienna's district and Ahof stay whole; Bdorf is split between the
    // northern and the southern locality.
    assert.ok(Math.abs(squareDegrees(by.get("1010").geometry) - 0.0004) < 1e-9);
    assert.ok(Math.abs(squareDegrees(by.get("2001").geometry) - 0.0004) < 1e-9);
    assert.ok(holds(by.get("2002").geometry, [16.05, 48.018]) && holds(by.get("2003").geometry, [16.05, 48.002]));
    const bdorf = squareDegrees(by.get("2002").geometry) + squareDegrees(by.get("2003").geometry);
    assert.ok(Math.abs(bdorf - 0.0004) < 1e-9, `Bdorf's halves add up to ${bdorf}`);
    // The code no source places is named in the report, with the reason.
    assert.ok(report.some((l) => /^A2004 Cstadt: no area/.test(l)), report.join("\n"));
    assert.ok(report.some((l) => /^A2002 Bdorf: split/.test(l)));
    assert.ok(report.some((l) => /1 outdated municipality keys reassigned/.test(l)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the areas tile the ground: shared borders vertex for vertex, one outline", async () => {
  const dir = writeFixture();
  try {
    const { features } = await load(dir);
    const ringLists = features.map((f) => roundedRings(f.geometry));
    const use = edgeUse(ringLists);
    assert.deepEqual(Object.keys(use).sort(), ["1", "2"]);
    const border = outline(ringLists);
    assert.equal(border.rings, 1);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
