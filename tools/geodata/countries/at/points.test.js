import { test } from "node:test";
import assert from "node:assert/strict";
import { indexPoints, placeLocalities, pullInside } from "./points.js";
import { loadMunicipalities } from "./municipalities.js";
import { fixtureTopology } from "./test-fixture.js";

// Ahof (31001) spans 16.02..16.04 E, 48.00..48.02 N; 0.01° of latitude is
// about 1.1 km.
const mun = loadMunicipalities(fixtureTopology());
const AHOF = mun.byIso.get("31001");
const wof = (name, lon, lat, deprecated = false, other = []) => ({ names: [name, ...other], lon, lat, deprecated });

// [case, Who's On First points, locality (place, GeoNames point), source, point or check]
const CASES = [
  ["a name match inside wins over the GeoNames point", [wof("Ahof", 16.025, 48.015)], ["Ahof", 16.035, 48.005], "named", [16.025, 48.015]],
  ["another name of a record matches too", [wof("Ahof Dorf", 16.025, 48.015, false, ["St. Ahof"])], ["Sankt Ahof", 16.035, 48.005], "named", [16.025, 48.015]],
  ["a current record comes before a deprecated one", [wof("Ahof", 16.021, 48.001, true), wof("Ahof", 16.025, 48.015)], ["Ahof", 16.035, 48.005], "named", [16.025, 48.015]],
  ["a deprecated record inside beats a current one outside", [wof("Ahof", 16.05, 48.01), wof("Ahof", 16.025, 48.015, true)], ["Ahof", 16.035, 48.005], "named", [16.025, 48.015]],
  ["a match within 3 km outside is pulled just inside", [wof("Ahof", 16.03, 48.03)], ["Ahof", 16.035, 48.005], "nearby",
    (p) => mun.contains(AHOF, p) && p[1] > 48.015],
  ["a match farther away is not used", [wof("Ahof", 16.03, 48.06)], ["Ahof", 16.035, 48.005], "geonames", [16.035, 48.005]],
  ["a GeoNames point outside gives way to the interior point", [], ["Ahof", 16.5, 48.5], "interior", AHOF.interior],
];

test("each locality gets a point inside its municipality, best source first", () => {
  for (const [what, points, [place, lon, lat], source, expected] of CASES) {
    const l = { code: "2001", place, iso: "31001", lon, lat };
    placeLocalities([l], indexPoints(points), mun);
    assert.equal(l.pointSource, source, what);
    if (typeof expected === "function") assert.ok(expected(l.point), `${what}: ${l.point}`);
    else assert.deepEqual(l.point, expected, what);
    assert.ok(mun.contains(AHOF, l.point), `${what}: inside`);
  }
});

test("pulling inside lands near the outline point, not at the centre", () => {
  const p = pullInside([16.03, 48.021], AHOF, mun);
  assert.ok(mun.contains(AHOF, p));
  assert.ok(p[1] > 48.017, `${p}`);
});
