import { test } from "node:test";
import assert from "node:assert/strict";
import { buildPlaceIndex, isPlaceQuery, placeResults } from "./places.js";

// Stored order matters: places come in the order of their first key.
const PLZ = {
  A1010: ["Wien"],
  A1020: ["Wien"],
  C8001: ["Zürich"],
  D80331: ["München"],
  D95213: ["Münchberg"],
  D80333: ["München"],
  D01067: ["Dresden"],
  D54498: [""],
  D99999: ["Wien"], // the same name in another country is another place
  D10115: ["Berlin, Mitte u.a."],
  D36251: ["Bad Hersfeld"],
  C9490: ["Vaduz", 51], // Liechtenstein: a "C" key of state 51
};

test("place index: one place per name and country, keys in member order, empty names skipped", () => {
  const index = buildPlaceIndex(PLZ);
  assert.deepEqual(index.map((p) => [p.name, p.country, p.plzs]), [
    ["Wien", "AT", ["A1010", "A1020"]],
    ["Zürich", "CH", ["C8001"]],
    ["München", "DE", ["D80331", "D80333"]],
    ["Münchberg", "DE", ["D95213"]],
    ["Dresden", "DE", ["D01067"]],
    ["Wien", "DE", ["D99999"]],
    ["Berlin, Mitte u.a.", "DE", ["D10115"]],
    ["Bad Hersfeld", "DE", ["D36251"]],
    ["Vaduz", "LI", ["C9490"]],
  ]);
  assert.equal(index[2].normName, "munchen");
  assert.deepEqual(buildPlaceIndex(undefined), []);
});

test("which queries look for places", () => {
  for (const [q, want] of [["m", false], ["mu", true], ["80", false], ["8033", false], ["a1", true], ["ss", true]]) assert.equal(isPlaceQuery(q), want, q);
});

const index = buildPlaceIndex(PLZ);
const found = (q) => placeResults(index, q).map((r) => [r.label, r.priority]);

test("places: beginnings from two characters, inner matches from three", () => {
  for (const [q, want] of [
    ["mu", [["München", 3], ["Münchberg", 3]]],
    ["mun", [["München", 3], ["Münchberg", 3]]],
    ["munchen", [["München", 2]]],
    ["he", []], // two characters find beginnings only
    ["her", [["Bad Hersfeld", 4]]],
    ["wien", [["Wien", 2], ["Wien", 2]]],
    ["mitte", [["Berlin, Mitte u.a.", 4]]],
    ["zz", []],
  ]) assert.deepEqual(found(q), want, q);
});

test("place result: country and one code, or country and the number of codes", () => {
  const [munich] = placeResults(index, "munchen");
  assert.deepEqual(munich, { kind: "Ort", icon: "pin", label: "München", meta: "DE · 2 PLZ", priority: 2, size: 2, unitKeys: [], plzs: ["D80331", "D80333"] });
  assert.equal(placeResults(index, "zurich")[0].meta, "CH · 8001");
  assert.equal(placeResults(index, "dresden")[0].size, 1);
});
