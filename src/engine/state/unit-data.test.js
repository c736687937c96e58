import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "./defaults.js";
import { createTerritory } from "./territories.js";
import { setData, setDataMany, setColours, unitData, territoryData, clearValues, clearDescriptions, neutralColours, resetLabelPositions, setLabelPosition } from "./unit-data.js";

test("set and clear members of a unit's data; empty entries go", () => {
  const s0 = defaultState();
  let s = setData(s0, "D10115", { wert: 12.5, farbe: "#ABCDEF" });
  assert.deepEqual({ ...s.flaechen.D10115 }, { wert: 12.5, beschreibung: "", farbe: "#abcdef" });
  assert.equal(Object.keys(s0.flaechen).length, 0, "input untouched");
  s = setData(s, "D10115", { beschreibung: "<i>x</i>" });
  assert.equal(s.flaechen.D10115.wert, 12.5);
  assert.equal(s.flaechen.D10115.beschreibung, "<i>x</i>");
  s = setData(s, "D10115", { wert: null, beschreibung: "", farbe: "" });
  assert.equal(s.flaechen.D10115, undefined);
  for (const bad of [{ wert: NaN }, { wert: Infinity }, { wert: "3" }]) assert.throws(() => setData(s0, "D1", bad), /keine Zahl/);
  assert.throws(() => setData(s0, "D1", { farbe: "rot" }), /Ungültige Farbe/);
});

test("a territory key sets the territory's own data; its colour cannot be cleared", () => {
  let s = createTerritory(defaultState(), ["D10115"], { name: "T", farbe: "#111111" }).state;
  s = setDataMany(s, ["G:1", "G:99", "D80331"], { wert: 3 });
  assert.equal(s.gebiete[0].wert, 3);
  assert.equal(s.flaechen.D80331.wert, 3);
  s = setData(s, "G:1", { farbe: "" });
  assert.equal(s.gebiete[0].farbe, "#111111");
});

test("a unit without data of its own shows its postal codes' data", () => {
  let s = defaultState();
  s = setData(s, "D10115", { wert: 2, beschreibung: "erste" });
  s = setData(s, "D10178", { wert: 3.5, farbe: "#00ff00" });
  const plzs = ["D10115", "D10178", "D10179"];
  assert.deepEqual(unitData(s, "D10", plzs), { wert: 5.5, beschreibung: "erste", farbe: "#00ff00", eigen: false });
  s = setData(s, "D10", { wert: 1 });
  assert.deepEqual(unitData(s, "D10", plzs), { wert: 1, beschreibung: "", farbe: "", eigen: true });
  assert.deepEqual(unitData(s, "D80", ["D80331"]), { wert: null, beschreibung: "", farbe: "", eigen: false });

  const t = createTerritory(s, ["D10115", "D10178"], { name: "T", farbe: "#123456" });
  assert.deepEqual(territoryData(t.state, t.territory), { wert: 5.5, beschreibung: "erste", farbe: "#123456", eigen: false });
});

test("a territory of whole coarse units shows the data stored under their keys", () => {
  // The two-digit map as buildBaseMap describes it: D20 has two codes, D21 one.
  const base = {
    unitOfPlz: new Map([["D20095", "D20"], ["D20097", "D20"], ["D21029", "D21"], ["D22041", "D22"], ["D22043", "D22"]]),
    unitSize: new Map([["D20", 2], ["D21", 1], ["D22", 2]]),
  };
  let s = setData(defaultState(), "D20", { wert: 4, beschreibung: "Hamburg" });
  s = setData(s, "D21", { wert: 1.5 });
  s = setData(s, "D22", { wert: 100 });
  s = setData(s, "D20095", { wert: 7 });
  s = setData(s, "D22041", { wert: 2 });
  // D20 and D21 lie wholly in the territory, D22 only in part: its unit
  // value cannot be split, its code in the territory counts by itself.
  const t = createTerritory(s, ["D20095", "D20097", "D21029", "D22041"], { name: "Nord", farbe: "#123456" });
  assert.deepEqual(territoryData(t.state, t.territory, base), { wert: 7.5, beschreibung: "Hamburg", farbe: "#123456", eigen: false });
  // Without a coarse base map the postal codes alone count, as before.
  assert.equal(territoryData(t.state, t.territory).wert, 9);
  assert.equal(territoryData(t.state, t.territory, { unitOfPlz: new Map(), unitSize: new Map() }).wert, 9);
});

test("clearing values, descriptions, colours and label positions", () => {
  let s = defaultState();
  s = setData(s, "D10115", { wert: 2, beschreibung: "b", farbe: "#00ff00" });
  s = setData(s, "D80331", { wert: 4 });
  s = createTerritory(s, ["A1010"], { name: "T" }).state;
  s = setData(s, "G:1", { wert: 9, beschreibung: "tb" });
  const v = clearValues(s);
  assert.deepEqual(Object.keys(v.flaechen), ["D10115"]);
  assert.equal(v.flaechen.D10115.wert, null);
  assert.equal(v.gebiete[0].wert, null);
  assert.equal(s.gebiete[0].wert, 9, "input untouched");
  const d = clearDescriptions(s);
  assert.equal(d.flaechen.D10115.beschreibung, "");
  assert.equal(d.gebiete[0].beschreibung, "");
  const c = neutralColours(s);
  assert.equal(c.flaechen.D10115.farbe, "");
  assert.equal(c.gebiete[0].farbe, s.gebiete[0].farbe);
  const l = setLabelPosition(s, "D10", 10.4, 20.6);
  assert.deepEqual(l.beschriftungPos.D10, [10, 21]);
  assert.throws(() => setLabelPosition(s, "D10", NaN, 1), /Ungültige Position/);
  assert.deepEqual(Object.keys(resetLabelPositions(l).beschriftungPos), []);
});

test("setColours gives each unit and territory its own colour in one go", () => {
  let s = createTerritory(defaultState(), ["D10115"], { name: "T", farbe: "#111111" }).state;
  s = setData(s, "D80331", { wert: 4 });
  const before = JSON.stringify({ ...s, flaechen: { ...s.flaechen } });
  const out = setColours(s, [["D80331", "#ABCDEF"], ["D20095", "#00ff00"], ["G:1", "#222222"], ["G:9", "#333333"]]);
  assert.deepEqual({ ...out.flaechen.D80331 }, { wert: 4, beschreibung: "", farbe: "#abcdef" }, "the value stays");
  assert.equal(out.flaechen.D20095.farbe, "#00ff00");
  assert.equal(out.gebiete[0].farbe, "#222222");
  assert.equal(out.gebiete.length, 1, "an unknown territory is passed over");
  assert.equal(JSON.stringify({ ...s, flaechen: { ...s.flaechen } }), before, "input untouched");
  assert.throws(() => setColours(s, [["D1", "rot"]]), /Ungültige Farbe/);
});
