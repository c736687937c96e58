import { test } from "node:test";
import assert from "node:assert/strict";
import { readPlz, readCoordinates, readRadius } from "./site-fields.js";

const known = new Set(["D10115", "D01067", "A1010", "C8001", "A4567", "C4567"]);
const lookup = { hasPlz: (k) => known.has(k) };

test("postal codes: bare German, A- and CH-, a dropped leading zero; clear notices otherwise", () => {
  const cases = [
    ["10115", { key: "D10115" }],
    [" 1067 ", { key: "D01067" }],
    ["A-1010", { key: "A1010" }],
    ["CH-8001", { key: "C8001" }],
    ["", { key: "" }],
    ["99999", /gibt es in den Kartendaten nicht/],
    ["A-9999", /gibt es in den Kartendaten nicht/],
    ["4567", /Österreich und in der Schweiz/],
    ["Berlin", /keine Postleitzahl/],
    ["X-1010", /keine Postleitzahl/],
  ];
  for (const [text, want] of cases) {
    const r = readPlz(text, lookup);
    if (want instanceof RegExp) assert.match(r.error, want, text);
    else assert.deepEqual(r, want, text);
  }
});

test("coordinates: decimal comma, both or none, within range", () => {
  const cases = [
    [["13,405", "52.52"], { lon: 13.405, lat: 52.52 }],
    [["", " "], { lon: null, lat: null }],
    [["13,4", ""], /nur zusammen/],
    [["", "52"], /nur zusammen/],
    [["abc", "52"], /Längengrad „abc“ ist keine Zahl/],
    [["13", "1,2,3"], /Breitengrad „1,2,3“ ist keine Zahl/],
    [["181", "52"], /außerhalb von ±180°/],
    [["13", "-90,5"], /außerhalb von ±90°/],
  ];
  for (const [[lon, lat], want] of cases) {
    const r = readCoordinates(lon, lat);
    if (want instanceof RegExp) assert.match(r.error, want, `${lon}/${lat}`);
    else assert.deepEqual(r, want, `${lon}/${lat}`);
  }
});

test("radius: km with decimal comma; empty and 0 mean none; negative, text and huge refused", () => {
  assert.deepEqual(readRadius("12,5"), { value: 12.5 });
  assert.deepEqual(readRadius(""), { value: null });
  assert.deepEqual(readRadius("0"), { value: null });
  for (const bad of ["-3", "zehn", "2500"]) assert.ok(readRadius(bad).error, bad);
});
