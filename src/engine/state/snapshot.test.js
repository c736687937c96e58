import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "./defaults.js";
import { createTerritory } from "./territories.js";
import { setData } from "./unit-data.js";
import { addGroup, addSite } from "./sites.js";
import { snapshotJson, captureSnapshot, restoreSnapshot } from "./snapshot.js";
import { StateError } from "./validate.js";

function working() {
  let s = defaultState();
  s = createTerritory(s, ["D10115", "D10178"], { name: "Berlin <Mitte>", farbe: "#ff0000" }).state;
  s = setData(s, "D80331", { wert: 1234.56, beschreibung: 'Zitat "x" & <y>' });
  s = addGroup(s, { name: "Filialen" }).state;
  s = addSite(s, { g: 1, plzKey: "C9490", name: "Vaduz" }).state;
  return s;
}

test("capture → JSON copy → restore → capture gives the same text", () => {
  const s = working();
  const sel = new Set(["D80", "G:1"]);
  const text = snapshotJson(s, sel);
  const copy = JSON.parse(text);
  const back = restoreSnapshot(copy);
  assert.deepEqual(back.warnings, []);
  assert.equal(snapshotJson(back.state, back.selection), text);
  assert.equal(snapshotJson(s, sel), text, "two captures without a change are equal");
});

test("equal states give equal texts whatever the order of the edits", () => {
  let a = setData(defaultState(), "D1", { wert: 1 });
  a = setData(a, "D2", { wert: 2 });
  let b = setData(defaultState(), "D2", { wert: 2 });
  b = setData(b, "D1", { wert: 1 });
  assert.equal(snapshotJson(a, ["b", "a"]), snapshotJson(b, ["a", "b", "a"]));
});

test("the snapshot object and its text agree; no NaN or Infinity gets in", () => {
  const s = working();
  const snap = captureSnapshot(s, ["x"]);
  assert.deepEqual(Object.keys(snap), ["state", "auswahl"]);
  assert.equal(JSON.stringify(snap), snapshotJson(s, ["x"]));
  // a value alone is written as the number; the rest as an object
  assert.equal(snap.state.flaechen.D80331.wert, 1234.56);
  const v = setData(s, "D1", { wert: 2 });
  assert.equal(captureSnapshot(v, []).state.flaechen.D1, 2);
  assert.equal(restoreSnapshot(JSON.parse(snapshotJson(v, []))).state.flaechen.D1.wert, 2);
  // bad numbers in the tables are dropped, in the settings refused
  const broken = { ...s, flaechen: { D1: { wert: NaN }, D2: { wert: Infinity, beschreibung: "b" } }, gebiete: [{ ...s.gebiete[0], wert: NaN }] };
  const text = snapshotJson(broken, []);
  assert.doesNotMatch(text, /NaN|Infinity/);
  assert.deepEqual(JSON.parse(text).state.flaechen, { D2: { beschreibung: "b" } });
  assert.equal(JSON.parse(text).state.gebiete[0].wert, null);
  assert.throws(() => snapshotJson({ ...s, linien: { breite: NaN } }, []), StateError);
});

test("a new version of a member gives a new text; the kept text serves the old one", () => {
  const s = working();
  const first = snapshotJson(s, []);
  const changed = setData(s, "D80331", { wert: 1 });
  assert.notEqual(snapshotJson(changed, []), first);
  assert.equal(snapshotJson(s, []), first);
});

test("restore refuses what it cannot apply", () => {
  for (const bad of [null, 5, [], { state: null }, { state: {}, auswahl: "x" }, { state: {}, auswahl: [1] }]) {
    assert.throws(() => restoreSnapshot(bad), StateError, JSON.stringify(bad));
  }
});
