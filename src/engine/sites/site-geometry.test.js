import { test } from "node:test";
import assert from "node:assert/strict";
import { PLANE } from "../../geo/codec.js";
import { loadGeodata } from "../state/geodata.js";
import { radiusCircle, plzAt, sitePoint, symbolPath, symbolBox } from "./site-geometry.js";
import { rawOf, square, unitEntry } from "../../../tests/fixtures/geodata.js";

// Independent of the module: the plane's inverse projection and the
// haversine distance on the 6,371 km sphere.
function toLonLat(x, y) {
  const lon = PLANE.mx0 + x / PLANE.mk;
  const lat = 2 * Math.atan(Math.exp(PLANE.my1 - y / PLANE.mk)) - Math.PI / 2;
  return [(lon * 180) / Math.PI, (lat * 180) / Math.PI];
}
function haversineKm([lon1, lat1], [lon2, lat2]) {
  const r = Math.PI / 180;
  const a = Math.sin(((lat2 - lat1) * r) / 2) ** 2 + Math.cos(lat1 * r) * Math.cos(lat2 * r) * Math.sin(((lon2 - lon1) * r) / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(a));
}
const pointsOf = (d) => d.slice(1, -1).split("L").map((p) => p.split(" ").map(Number));

test("radius circle: every corner lies the radius away on the ground, taller than wide on the plane", () => {
  for (const [lon, lat, km] of [[13.405, 52.52, 50], [8.5417, 47.3769, 5], [9.99, 53.55, 300]]) {
    const { d, box } = radiusCircle(lon, lat, km);
    const pts = pointsOf(d);
    assert.equal(pts.length, 96);
    for (const [x, y] of pts) {
      const dist = haversineKm([lon, lat], toLonLat(x, y));
      assert.ok(Math.abs(dist - km) < km * 0.001 + 0.002, `${dist} km for ${km} km at ${lat}°`);
    }
    // Mercator stretches north-south more the further north: the box is
    // taller than wide, and never narrower than the plain scale gives.
    assert.ok(box[3] - box[1] > box[2] - box[0]);
  }
});

// Two units side by side: "D11111" a square 0..100 with a hole 40..60,
// "A2222" a square 100..200 filling nothing else; "C3333" inside the hole.
const RAW = rawOf({
  D11111: unitEntry([square(0, 0, 100), square(40, 40, 20)], { name: "Eins", label: [20, 20] }),
  A2222: unitEntry([square(100, 0, 100)], { name: "Zwei", label: [150, 50] }),
  C3333: unitEntry([square(40, 40, 20)], { name: "Drei", label: [50, 50] }),
});

test("postal code under a point: holes are no part of a unit, switched-off countries have none", () => {
  const geo = loadGeodata(RAW);
  const all = () => true;
  const cases = [
    [10, 10, all, "D11111"],
    [50, 50, all, "C3333"],
    [150, 50, all, "A2222"],
    [250, 50, all, null],
    [50, 50, (c) => c !== 2, null],
    [150, 50, (c) => c === 0, null],
  ];
  for (const [x, y, shown, want] of cases) assert.equal(plzAt(geo, x, y, shown), want, `${x},${y}`);
});

test("site position: coordinates win over the postal code, a code alone stands at its label point", () => {
  const geo = loadGeodata(RAW);
  assert.deepEqual(sitePoint({ plz: "11111", lon: null, lat: null }, geo), [20, 20]);
  assert.deepEqual(sitePoint({ plz: "A-2222", lon: null, lat: null }, geo), [150, 50]);
  assert.equal(sitePoint({ plz: "99999", lon: null, lat: null }, geo), null);
  const [x, y] = sitePoint({ plz: "11111", lon: 10, lat: 50 }, geo);
  const [lon, lat] = toLonLat(x, y);
  assert.ok(Math.abs(lon - 10) < 1e-9 && Math.abs(lat - 50) < 1e-9);
});

test("every symbol is closed path data within a box of its size", () => {
  for (const symbol of ["circle", "square", "diamond", "triangle", "star", "pin", "cross", "unknown"]) {
    const d = symbolPath(symbol, 10);
    assert.match(d, /^M[-\d. LAaMZ]+Z$/, symbol);
    const nums = d.match(/-?\d+(\.\d+)?/g).map(Number);
    assert.ok(nums.every((n) => Math.abs(n) <= 27), `${symbol} stays within 2.7 sizes`);
  }
});

test("symbolBox holds every corner of each symbol's shape, and the pin's head above its tip", () => {
  for (const symbol of ["square", "diamond", "triangle", "star", "cross"]) {
    const [x0, y0, x1, y1] = symbolBox(symbol, 7);
    const corners = symbolPath(symbol, 7).slice(1, -1).split("L").map((p) => p.split(" ").map(Number));
    for (const [x, y] of corners) assert.ok(x > x0 && x < x1 && y > y0 && y < y1, `${symbol}: ${x} ${y}`);
  }
  assert.deepEqual(symbolBox("circle", 7), [-8, -8, 8, 8]);
  const [, top, , bottom] = symbolBox("pin", 10);
  assert.ok(top <= -27 && bottom >= 0, "head up to 2.7 sizes above the tip");
});
