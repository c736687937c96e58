import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "./defaults.js";
import { createPlzLookup } from "./lookup.js";
import { RAW_FIXTURE } from "../../../tests/fixtures/geodata.js";
import {
  createTerritory, addToTerritory, removeFromTerritory, deleteTerritory, dissolveAllTerritories,
  updateTerritory, groupStats, plzStats, territoryOwners, territoryIdOfKey, mergeTerritory,
} from "./territories.js";
import { setLabelPosition } from "./unit-data.js";

const lookup = createPlzLookup(RAW_FIXTURE);
const frozen = (s) => JSON.stringify(s);

function twoTerritories() {
  let s = defaultState();
  s = createTerritory(s, ["D10115", "D10178"], { name: "Berlin", farbe: "#ff0000" }).state;
  s = createTerritory(s, ["D80331", "A1010"], { name: "Süd" }).state;
  return s;
}

test("create: ids unique, keys sorted, name and colour defaults", () => {
  const s0 = defaultState();
  const r = createTerritory(s0, new Set(["D80331", "D01067", "D80331"]), { name: "  ", farbe: "nope" });
  assert.deepEqual(r.territory, { id: 1, name: "Gebiet 1", plzs: ["D01067", "D80331"], farbe: "#3d9be9", wert: null, beschreibung: "" });
  assert.deepEqual(s0.gebiete, [], "input untouched");
  const r2 = createTerritory(r.state, ["A1010"], { name: "Wien", farbe: "#ABC" });
  assert.equal(r2.territory.id, 2);
  assert.equal(r2.territory.farbe, "#aabbcc");
  assert.throws(() => createTerritory(s0, [], {}), /Keine Flächen ausgewählt/);
  assert.throws(() => createTerritory(s0, ["10115"], {}), TypeError);
});

test("one territory per postal code on create and add; emptied territories go", () => {
  const s = twoTerritories();
  const before = frozen(s);
  // take one code of Berlin and all of Süd
  const r = createTerritory(s, ["D10115", "D80331", "A1010", "C8001"], { name: "Neu" });
  assert.equal(frozen(s), before);
  assert.equal(r.taken, 3);
  assert.deepEqual(r.removed, ["Süd"]);
  assert.deepEqual(r.state.gebiete.map((t) => [t.id, t.name, t.plzs]), [
    [1, "Berlin", ["D10178"]],
    [3, "Neu", ["A1010", "C8001", "D10115", "D80331"]],
  ]);
  const owners = territoryOwners(r.state);
  assert.equal(owners.get("D10115"), 3);

  const a = addToTerritory(s, 1, ["D80331", "D01067"]);
  assert.equal(a.taken, 1);
  assert.deepEqual(a.state.gebiete.map((t) => t.plzs), [["D01067", "D10115", "D10178", "D80331"], ["A1010"]]);
  assert.throws(() => addToTerritory(s, 9, ["D01067"]), /gibt es nicht mehr/);
});

test("remove, delete, dissolve all", () => {
  const s = twoTerritories();
  const r = removeFromTerritory(s, 1, ["D10115", "D80331"]);
  assert.equal(r.count, 1);
  assert.deepEqual(r.state.gebiete[0].plzs, ["D10178"]);
  assert.equal(removeFromTerritory(s, 1, ["C8001"]).state, s, "nothing to remove: same state");
  // a territory emptied by the user's own removal stays
  assert.deepEqual(removeFromTerritory(s, 2, ["D80331", "A1010"]).state.gebiete[1].plzs, []);

  const withLabel = setLabelPosition(s, "G:1", 5, 6);
  const d = deleteTerritory(withLabel, 1);
  assert.deepEqual(d.gebiete.map((t) => t.id), [2]);
  assert.equal(d.beschriftungPos["G:1"], undefined, "its moved label goes with it");
  assert.equal(withLabel.beschriftungPos["G:1"][0], 5);
  assert.deepEqual(dissolveAllTerritories(s).gebiete, []);
  // ids after a delete stay unique
  assert.equal(createTerritory(d, ["C8001"], {}).territory.id, 3);
});

test("update renames and recolours, keeps the name when given blanks", () => {
  const s = twoTerritories();
  const u = updateTerritory(s, 2, { name: " Alpen ", farbe: "#00FF00" });
  assert.deepEqual([u.gebiete[1].name, u.gebiete[1].farbe], ["Alpen", "#00ff00"]);
  assert.equal(updateTerritory(s, 2, { name: "" }).gebiete[1].name, "Süd");
  assert.throws(() => updateTerritory(s, 2, { farbe: "grün" }), /Ungültige Farbe/);
});

test("population by the carrier rule; Austrian and Swiss keys make it partial", () => {
  const cases = [
    [[], { population: 0, partial: false }],
    [["D10115"], { population: 0, partial: false }],
    [["D10115", "D10178"], { population: 3520, partial: false }],
    [["D80331", "C8001"], { population: 2000, partial: true }],
    [["A1010", "A1020"], { population: 0, partial: true }],
    [["C9490"], { population: 0, partial: true }],
  ];
  for (const [plzs, want] of cases) assert.deepEqual(plzStats(plzs, lookup), want, plzs.join());
  const s = twoTerritories();
  assert.deepEqual(groupStats(s, 0, lookup), { population: 3520, partial: false });
  assert.deepEqual(groupStats(s, 1, lookup), { population: 2000, partial: true });
  for (const i of [2, -1, 1.5, "0"]) assert.equal(groupStats(s, i, lookup), undefined, String(i));
});

test("territory keys", () => {
  assert.equal(territoryIdOfKey("G:12"), 12);
  for (const k of ["G:", "G:x", "D10115", "g:1"]) assert.equal(territoryIdOfKey(k), null, k);
});

test("merging one territory into another", () => {
  const s = twoTerritories();
  const m = mergeTerritory(s, 2, 1);
  assert.deepEqual(m.gebiete.map((t) => [t.id, t.plzs]), [[1, ["A1010", "D10115", "D10178", "D80331"]]]);
  assert.equal(mergeTerritory(s, 1, 1), s);
  assert.throws(() => mergeTerritory(s, 3, 1), /gibt es nicht mehr/);
});

test("a new territory's id lies above the ids given before, also of territories now gone", () => {
  const s = createTerritory(defaultState(), ["D10115"], { name: "A" }).state;
  const given = { gebiete: 3, gruppen: 0, orte: 0 };
  const r = createTerritory(s, ["D80331"], {}, given);
  assert.equal(r.territory.id, 4);
  assert.equal(r.territory.name, "Gebiet 4");
  // Chained creations go on from there without the ledger.
  assert.equal(createTerritory(r.state, ["A1010"], {}, given).territory.id, 5);
});
