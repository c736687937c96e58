import { test } from "node:test";
import assert from "node:assert/strict";
import { siteOfRow, targetsFor } from "./highlight-targets.js";

// Sites in map-state order; the list shows them (or a filtered part of
// them) with their postal codes as `.meta`.
const ORTE = [
  { id: 11, plz: "10115", g: 1 },
  { id: 12, plz: "", g: 1 },
  { id: 13, plz: "A-1010", g: 2 },
  { id: 14, plz: "10115", g: 2 },
  { id: 15, plz: "80331", g: 1 },
];

test("an unfiltered list pairs every row with its own site", () => {
  const metas = ["10115", "", "1010", "10115", "80331"];
  assert.deepEqual(metas.map((_, i) => siteOfRow(metas, ORTE, i)), [11, 12, 13, 14, 15]);
});

test("a filtered list pairs rows with the next site of their postal code", () => {
  for (const [metas, want, why] of [
    [["1010", "80331"], [13, 15], "rows skip the sites filtered out"],
    [["10115", "10115"], [11, 14], "equal codes pair in order"],
    [["", "80331"], [12, 15], "a row without code takes the next site without one"],
    [["80331", "10115"], [15, undefined], "no site after the pointer: this row and later ones have none"],
    [["99999", "80331"], [undefined, undefined], "an unmatched row ends the pairing"],
  ]) assert.deepEqual(metas.map((_, i) => siteOfRow(metas, ORTE, i)), want, why);
  assert.equal(siteOfRow(["10115"], ORTE, 3), undefined, "no row at the position");
  assert.equal(siteOfRow([], [], 0), undefined);
});

test("targets of a row by list kind", () => {
  const state = { gebiete: [{ id: 7 }, { id: 9 }], gruppen: [{ id: 1 }, { id: 2 }, { id: 3 }], orte: ORTE };
  const frozen = JSON.stringify(state);
  for (const [kind, position, metas, want] of [
    ["area", 1, [], { areas: [9], sites: [] }],
    ["area", 2, [], { areas: [], sites: [] }],
    ["site", 1, ["1010", "80331"], { areas: [], sites: [15] }],
    ["site", 0, ["99999"], { areas: [], sites: [] }],
    ["group", 0, [], { areas: [], sites: [11, 12, 15] }],
    ["group", 1, [], { areas: [], sites: [13, 14] }],
    ["group", 2, [], { areas: [], sites: [] }],
    ["group", 5, [], { areas: [], sites: [] }],
  ]) assert.deepEqual(targetsFor(kind, position, state, metas), want, `${kind} ${position}`);
  assert.deepEqual(targetsFor("group", 0, { gruppen: [{ id: "1" }], orte: ORTE }).sites, [], "group ids compare strictly");
  assert.deepEqual(targetsFor("area", 0, undefined), { areas: [], sites: [] });
  assert.equal(JSON.stringify(state), frozen, "the state is not changed");
});
