import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "../state/defaults.js";
import { createTerritory } from "../state/territories.js";
import { applyAssignments } from "./table-assign.js";
import { assignmentNotice } from "./texts.js";

// Units of a pretend base map: key -> postal keys.
const UNITS = { "D10": ["D10115", "D10178"], "D80": ["D80331"], "D01": ["D01067"], "A10": ["A1010"] };
const unitPlzs = (key) => UNITS[key] ?? [];

function start() {
  let s = defaultState();
  s = createTerritory(s, ["D20095"], { name: "Nord", farbe: "#ff0000" }).state; // G:1
  s = createTerritory(s, ["D50667"], { name: "West" }).state; // G:2
  return s;
}
const shape = (s) => s.gebiete.map((t) => `${t.id}:${t.name}=${t.plzs.join(",")}`);

const CASES = [
  {
    what: "units with the same name become one new territory (names compared without case)",
    entries: [{ key: "D10", name: "Ost" }, { key: "D01", name: " ost " }],
    gebiete: ["1:Nord=D20095", "2:West=D50667", "3:Ost=D01067,D10115,D10178"],
    counts: { neu: 1 },
  },
  {
    what: "units named after an existing territory extend it",
    entries: [{ key: "D80", name: "NORD" }],
    gebiete: ["1:Nord=D20095,D80331", "2:West=D50667"],
    counts: { erweitert: 1 },
  },
  {
    what: "a territory row with a new name is renamed",
    entries: [{ key: "G:2", name: "Westen" }],
    gebiete: ["1:Nord=D20095", "2:Westen=D50667"],
    counts: { umbenannt: 1 },
  },
  {
    what: "a territory row named after another territory merges into it",
    entries: [{ key: "G:2", name: "nord" }],
    gebiete: ["1:Nord=D20095,D50667"],
    counts: { verschmolzen: 1 },
  },
  {
    what: "a renamed territory is the one that units of that name join",
    entries: [{ key: "D10", name: "Mitte" }, { key: "G:2", name: "Mitte" }],
    gebiete: ["1:Nord=D20095", "2:Mitte=D10115,D10178,D50667"],
    counts: { umbenannt: 1, erweitert: 1 },
  },
  {
    what: "two territory rows given one new name: the first is renamed, the second merges into it",
    entries: [{ key: "G:1", name: "Alle" }, { key: "G:2", name: "Alle" }],
    gebiete: ["1:Alle=D20095,D50667"],
    counts: { umbenannt: 1, verschmolzen: 1 },
  },
  {
    what: "blank entries and a territory row given its own name change nothing",
    entries: [{ key: "D10", name: "   " }, { key: "G:1", name: "Nord" }],
    gebiete: ["1:Nord=D20095", "2:West=D50667"],
    counts: {},
  },
  {
    what: "entries of several names form several territories, countries mixed",
    entries: [{ key: "D80", name: "Süd" }, { key: "A10", name: "Süd" }, { key: "D01", name: "Ost" }],
    gebiete: ["1:Nord=D20095", "2:West=D50667", "3:Süd=A1010,D80331", "4:Ost=D01067"],
    counts: { neu: 2 },
  },
];

test("applying the column: a table of cases", () => {
  for (const c of CASES) {
    const s = start();
    const before = JSON.stringify(s);
    const r = applyAssignments(s, c.entries, unitPlzs);
    assert.deepEqual(shape(r.state), c.gebiete, c.what);
    assert.deepEqual(r.counts, { neu: 0, erweitert: 0, umbenannt: 0, verschmolzen: 0, ...c.counts }, c.what);
    assert.equal(JSON.stringify(s), before, `${c.what}: input untouched`);
    // Every postal code in one territory at most.
    const all = r.state.gebiete.flatMap((t) => t.plzs);
    assert.equal(new Set(all).size, all.length, `${c.what}: no code twice`);
  }
});

test("notice names what was done, and nothing when nothing was", () => {
  assert.equal(assignmentNotice({ neu: 0, erweitert: 0, umbenannt: 0, verschmolzen: 0 }), null);
  assert.equal(
    assignmentNotice({ neu: 2, erweitert: 1, umbenannt: 0, verschmolzen: 1 }),
    "Gebiete aus Spalte gebildet: 2 neue Gebiete, 1 Gebiet erweitert, 1 Gebiet verschmolzen.",
  );
});
