import { test } from "node:test";
import assert from "node:assert/strict";
import { createRowModel } from "./table-model.js";

// Two units of a base map, one territory drawn as a merged shape.
function fakeEngine() {
  const units = [
    { key: "D01", name: "Dresden", count: 2 },
    { key: "D04", name: "Leipzig Nord", count: 1 },
  ];
  const state = {
    flaechen: { D01067: { wert: 2, beschreibung: "", farbe: "" }, D01069: { wert: 3, beschreibung: "Elbe", farbe: "" }, D04: { wert: 7, beschreibung: "eigen", farbe: "#112233" } },
    gebiete: [{ id: 1, name: "Nord", plzs: ["D04105"], wert: null, beschreibung: "", farbe: "#ff0000" }],
  };
  const base = {
    units,
    names: units.map((u) => u.name),
    groupOf: new Map([["D01", 0], ["D04", 1]]),
    plzLists: [["D01067", "D01069"], ["D04103"]],
  };
  return { base, state, territories: () => [["G:1", { territory: state.gebiete[0] }]] };
}

test("rows: the territories first, then the units; the filter narrows them without case", () => {
  const model = createRowModel(fakeEngine());
  assert.deepEqual(model.view.shown, [], "nothing before the map is listed");
  model.rebuild();
  assert.deepEqual(model.view.shown.map((r) => [r.key, r.territory, r.count]), [["G:1", true, 1], ["D01", false, 2], ["D04", false, 1]]);
  assert.equal(model.view.territoryCount, 1);
  assert.equal(model.countText(), "3 Zeilen");

  model.setFilter(" NORD ");
  assert.deepEqual(model.view.shown.map((r) => r.key), ["G:1", "D04"]);
  assert.equal(model.rowOfKey("D04").name, "Leipzig Nord");
  assert.equal(model.rowOfKey("D01"), null, "a row the filter leaves out");
  assert.equal(model.countText(), "2 / 3 Zeilen");
  // A map drawn anew keeps the filter.
  model.rebuild();
  assert.deepEqual(model.view.shown.map((r) => r.key), ["G:1", "D04"]);
  model.setFilter("");
  assert.equal(model.view.shown.length, 3);
});

test("a row's data: a unit's own, else its postal codes'; a territory's own colour", () => {
  const engine = fakeEngine();
  const model = createRowModel(engine);
  model.rebuild();
  const data = (key) => {
    const { wert, beschreibung, farbe } = model.dataOf(model.rowOfKey(key));
    return { wert, beschreibung, farbe };
  };
  assert.deepEqual(data("D01"), { wert: 5, beschreibung: "Elbe", farbe: "" });
  assert.deepEqual(data("D04"), { wert: 7, beschreibung: "eigen", farbe: "#112233" });
  assert.deepEqual(data("G:1"), { wert: null, beschreibung: "", farbe: "#ff0000" });
  assert.deepEqual(model.unitPlzs("D01"), ["D01067", "D01069"]);
  assert.deepEqual(model.unitPlzs("G:1"), []);
  // A territory gone from the state shows nothing rather than failing.
  engine.state = { ...engine.state, gebiete: [] };
  assert.deepEqual(data("G:1"), { wert: null, beschreibung: "", farbe: "" });
});
