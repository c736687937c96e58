import { test } from "node:test";
import assert from "node:assert/strict";
import { targetsFor } from "./highlight-targets.js";

// Sites in map-state order; a site row carries its site's id as `data-id`.
const ORTE = [
  { id: 11, plz: "10115", g: 1 },
  { id: 12, plz: "", g: 1 },
  { id: 13, plz: "A-1010", g: 2 },
  { id: 14, plz: "10115", g: 2 },
  { id: 15, plz: "80331", g: 1 },
];

test("a site row stands for the site of its own id, whatever its position", () => {
  const state = { orte: ORTE };
  for (const [position, rowId, want, why] of [
    [0, "14", [14], "a filtered list showing only the second site of a postal code"],
    [0, "12", [12], "a site without postal code"],
    [3, "11", [11], "the position does not matter"],
    [1, 15, [15], "a number works as well as the attribute's text"],
    [0, "99", [], "a site that is gone"],
    [0, null, [], "a row without an id"],
  ]) assert.deepEqual(targetsFor("site", position, state, rowId), { areas: [], sites: want }, why);
});

test("targets of a row by list kind", () => {
  const state = { gebiete: [{ id: 7 }, { id: 9 }], gruppen: [{ id: 1 }, { id: 2 }, { id: 3 }], orte: ORTE };
  const frozen = JSON.stringify(state);
  for (const [kind, position, rowId, want] of [
    ["area", 1, undefined, { areas: [9], sites: [] }],
    ["area", 2, undefined, { areas: [], sites: [] }],
    ["site", 1, "13", { areas: [], sites: [13] }],
    ["group", 0, undefined, { areas: [], sites: [11, 12, 15] }],
    ["group", 1, undefined, { areas: [], sites: [13, 14] }],
    ["group", 2, undefined, { areas: [], sites: [] }],
    ["group", 5, undefined, { areas: [], sites: [] }],
  ]) assert.deepEqual(targetsFor(kind, position, state, rowId), want, `${kind} ${position}`);
  assert.deepEqual(targetsFor("group", 0, { gruppen: [{ id: "1" }], orte: ORTE }).sites, [], "group ids compare strictly");
  assert.deepEqual(targetsFor("area", 0, undefined), { areas: [], sites: [] });
  assert.deepEqual(targetsFor("site", 0, undefined, "11"), { areas: [], sites: [] });
  assert.equal(JSON.stringify(state), frozen, "the state is not changed");
});
