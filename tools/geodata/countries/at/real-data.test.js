// The construction on the real sources, when they are present. Expectations
// are computed here from the source files with code of their own, not taken
// from the construction's steps.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { feature } from "topojson-client";
import { load, AIRPORT_POINT } from "../at.js";
import { roundedRings, edgeUse, outline } from "./check.js";
import { pointInRing } from "../../measure.js";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../..");
const SRC = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(ROOT, "../shared/geodata"));
const present = ["rtr-plz.json", "gemeinden-2021.topojson", "zipcodes.at.csv", "wof-localities-at.csv"]
  .every((f) => fs.existsSync(path.join(SRC, "at", f)));
const skip = present ? false : `Austrian sources not found in ${SRC}`;

const polygonsOf = (g) => (g.type === "Polygon" ? [g.coordinates] : g.coordinates);
const holds = (g, [lon, lat]) => polygonsOf(g).some((poly) => poly.reduce((inside, r) => (pointInRing(lon, lat, r) ? !inside : inside), false));

// Area on the sphere (radius 6,371 km) in km², outer rings minus holes.
function sphericalKm2(geometry) {
  const R = 6371, rad = Math.PI / 180;
  const ring = (r) => {
    let s = 0;
    for (let i = 1; i < r.length; i++) {
      s += (r[i][0] - r[i - 1][0]) * rad * (2 + Math.sin(r[i - 1][1] * rad) + Math.sin(r[i][1] * rad));
    }
    return Math.abs((s * R * R) / 2);
  };
  return polygonsOf(geometry).reduce((t, poly) => t + poly.reduce((u, r, i) => u + (i ? -ring(r) : ring(r)), 0), 0);
}

let built;
const construct = async () => (built ??= await load(SRC));

test("every addressable code has an area or is named in the report", { skip }, async () => {
  const rows = JSON.parse(fs.readFileSync(path.join(SRC, "at/rtr-plz.json"), "utf8")).data;
  const expected = rows.filter((r) => r.adressierbar === "Ja").map((r) => String(r.plz)).sort();
  const { features, report } = await construct();
  const got = new Set(features.map((f) => f.code));
  assert.equal(got.size, features.length, "no code twice");
  for (const code of expected) {
    if (!got.has(code)) assert.ok(report.some((l) => l.startsWith(`A${code} `) && /no area/.test(l)), `A${code}`);
  }
  assert.ok(features.every((f) => expected.includes(f.code)));
  assert.ok(features.length >= expected.length - 5, `${features.length} of ${expected.length} codes have an area`);
});

test("the areas tile the country: borders shared exactly, the municipalities' ground covered once", { skip }, async () => {
  const { features } = await construct();
  const use = edgeUse(features.map((f) => roundedRings(f.geometry)));
  for (const n of Object.keys(use).map(Number)) assert.ok(n === 1 || n % 2 === 0, `an edge used ${n} times`);

  const topo = JSON.parse(fs.readFileSync(path.join(SRC, "at/gemeinden-2021.topojson"), "utf8"));
  const municipalities = topo.objects.gemeinden.geometries.filter((g) => g.properties.iso !== "90001").map((g) => feature(topo, g).geometry);
  const sourceOutline = outline(municipalities.map((g) => roundedRings(g)));
  const ours = outline(features.map((f) => roundedRings(f.geometry)));
  // A pinch (Jungholz touches the rest of Tirol in one point) may be walked
  // as one ring or as two.
  assert.ok(ours.rings <= sourceOutline.rings + 1, `${ours.rings} outline rings, the municipalities have ${sourceOutline.rings}`);

  const sourceKm2 = municipalities.reduce((s, g) => s + sphericalKm2(g), 0);
  const km2 = features.reduce((s, f) => s + sphericalKm2(f.geometry), 0);
  assert.ok(Math.abs(km2 - sourceKm2) < sourceKm2 * 1e-4, `${km2.toFixed(1)} km² against ${sourceKm2.toFixed(1)} km²`);
});

test("states, districts and Vienna", { skip }, async () => {
  const rows = JSON.parse(fs.readFileSync(path.join(SRC, "at/rtr-plz.json"), "utf8")).data;
  const letters = ["W", "N", "B", "O", "Sa", "T", "V", "St", "K"];
  const state = new Map(rows.filter((r) => r.adressierbar === "Ja").map((r) => [String(r.plz), 16 + letters.indexOf(r.bundesland)]));
  const { features } = await construct();
  const by = new Map(features.map((f) => [f.code, f]));
  for (const f of features) {
    assert.equal(f.state, state.get(f.code), f.code);
    assert.ok(typeof f.district === "string" && f.district.length > 0 && !f.district.startsWith("Politischer Bezirk"), f.code);
  }
  for (let n = 1; n <= 23; n++) {
    const f = by.get(`1${String(n).padStart(2, "0")}0`);
    assert.match(f.district, new RegExp(`^Wien ${n < 10 ? " " : ""}${n}\\., \\S`));
  }
  assert.equal(by.get("1010").district, "Wien  1., Innere Stadt");
  assert.equal(by.get("1230").district, "Wien 23., Liesing");
  assert.ok(holds(by.get("1300").geometry, AIRPORT_POINT), "the airport code holds the airport");
  assert.ok(!holds(by.get("1110").geometry, AIRPORT_POINT));
});
