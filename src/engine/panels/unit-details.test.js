import { test } from "node:test";
import assert from "node:assert/strict";
import { describeUnit, unitFieldsChange } from "./unit-details.js";
import { defaultState, setData, createTerritory, createPlzLookup } from "../state/index.js";
import { RAW_FIXTURE } from "../../../tests/fixtures/geodata.js";

const lookup = createPlzLookup(RAW_FIXTURE);
// One unit of two Berlin postal codes.
const base = {
  groupOf: new Map([["D1", 0]]),
  plzLists: [["D10115", "D10178"]],
  memberStart: Int32Array.from([0, 2]),
  names: ["PLZ 1"],
  pop: [3520],
};

function withTerritory(plzs) {
  const r = createTerritory(defaultState(), plzs, { name: "Ost", farbe: "#336699" });
  return r.state ?? r;
}

test("a unit's fields: its data, its size and inhabitants; neutral allowed", () => {
  const st = setData(defaultState(), "D1", { wert: 7, beschreibung: "x", farbe: "#aa0000" });
  assert.deepEqual(describeUnit("D1", st, base, lookup), {
    title: "Fläche bearbeiten", name: "PLZ 1", nameEditable: false, wert: 7, beschreibung: "x",
    farbe: "#aa0000", neutralAllowed: true, info: "2 PLZ · Einw. 3.520",
  });
  assert.equal(describeUnit("D9", st, base, lookup), null);
  assert.equal(describeUnit("G:99", st, base, lookup), null);
});

test("a territory's fields: its name editable, inhabitants of its German part", () => {
  const cases = [
    [["D10178", "D01067"], "2 PLZ · Einw. 4.020"],
    [["D10178", "A1010"], "2 PLZ · DE-Einw. 3.520"],
    [["A1010"], "1 PLZ"],
  ];
  for (const [plzs, info] of cases) {
    const st = withTerritory(plzs);
    const t = st.gebiete[0];
    const d = describeUnit(`G:${t.id}`, st, base, lookup);
    assert.equal(d.title, "Gebiet bearbeiten");
    assert.equal(d.name, "Ost");
    assert.equal(d.nameEditable, true);
    assert.equal(d.neutralAllowed, false);
    assert.equal(d.farbe, t.farbe);
    assert.equal(d.info, info, String(plzs));
  }
});

test("the fields' change: a repaint of the unit, a territory change with the new name", () => {
  const fields = { name: "Neu", wert: 3, beschreibung: "b", farbe: "#00aa00" };
  const [unitNext, unitOptions] = unitFieldsChange("D1", fields, defaultState());
  assert.deepEqual(unitOptions, { repaint: ["D1"] });
  assert.equal(describeUnit("D1", unitNext, base, lookup).wert, 3);
  assert.equal(describeUnit("D1", unitNext, base, lookup).name, "PLZ 1", "a unit keeps its name");

  const st = withTerritory(["D10178"]);
  const key = `G:${st.gebiete[0].id}`;
  const [next, options] = unitFieldsChange(key, fields, st);
  assert.deepEqual(options, { territories: true });
  assert.deepEqual([next.gebiete[0].name, describeUnit(key, next, base, lookup).wert], ["Neu", 3]);
  assert.equal(st.gebiete[0].name, "Ost", "the state given is left alone");
});
