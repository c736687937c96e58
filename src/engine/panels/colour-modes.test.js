import { test } from "node:test";
import assert from "node:assert/strict";
import { scaleOf, fillOf } from "./colour-modes.js";
import { defaultState, setData } from "../state/index.js";
import { gradientMixer } from "../state/colour-scale.js";

// Three drawn units of one postal code each and a territory.
const base = {
  count: 3,
  keys: ["D1", "D2", "D3"],
  plzLists: [["D10000"], ["D20000"], ["D30000"]],
  groupOf: new Map([["D1", 0], ["D2", 1], ["D3", 2]]),
};
const territory = { id: 4, name: "Süd", farbe: "#123456", plzs: ["D40000"], wert: 50, beschreibung: "" };
const shown = new Map([["G:4", { territory }]]);

function withValues(st, values) {
  for (const [key, wert] of Object.entries(values)) st = setData(st, key, { wert });
  return st;
}
const valued = (mode) => ({ ...withValues(defaultState(), { D1: 10, D2: 30 }), farbmodus: mode, gebiete: [territory] });

test("the scale is kept while its members and the drawing stay, and made anew when one changes", () => {
  const st = valued("verlauf");
  const s = scaleOf(null, st, base, shown);
  const cases = [
    ["a change of labels", { ...st, beschriftung: { ...st.beschriftung, gebiet: true } }, base, shown, true],
    ["the same state", st, base, shown, true],
    ["a value", withValues(st, { D3: 5 }), base, shown, false],
    ["the gradient", { ...st, verlauf: { ...st.verlauf, bis: "#000000" } }, base, shown, false],
    ["the mode", { ...st, farbmodus: "cluster" }, base, shown, false],
    ["another drawing", st, { ...base }, shown, false],
    ["other territory shapes", st, base, new Map(shown), false],
  ];
  for (const [name, next, b, t, kept] of cases) assert.equal(scaleOf(s, next, b, t) === s, kept, name);
});

test("the signature moves with what the painted map shows, not with every value", () => {
  const st = valued("verlauf");
  const s = scaleOf(null, st, base, shown);
  assert.deepEqual(s.ends, { min: 10, max: 50 });
  // An inner value leaves the ends; a new low end moves them.
  assert.equal(scaleOf(s, withValues(st, { D3: 20 }), base, shown).signature, s.signature);
  assert.notEqual(scaleOf(s, withValues(st, { D3: 1 }), base, shown).signature, s.signature);
  const cluster = scaleOf(null, { ...st, farbmodus: "cluster" }, base, shown);
  const bounded = { ...st, farbmodus: "cluster", klassen: { ...st.klassen, grenzen: [20, 40, null, null, null] } };
  assert.notEqual(scaleOf(cluster, bounded, base, shown).signature, cluster.signature);
  assert.equal(scaleOf(null, { ...st, farbmodus: "einzel" }, base, shown).signature, "einzel");
});

test("fills of each mode", () => {
  // Single colours: a unit's own colour, a territory's, else neutral.
  const single = setData(valued("einzel"), "D2", { farbe: "#ff0000" });
  const fill = fillOf(scaleOf(null, single, base, shown), single, base, shown);
  assert.deepEqual(["D1", "D2", "G:4", "G:9"].map(fill), [null, "#ff0000", "#123456", null]);

  const gradient = valued("verlauf");
  const mix = gradientMixer(gradient.verlauf.von, gradient.verlauf.bis);
  const gfill = fillOf(scaleOf(null, gradient, base, shown), gradient, base, shown);
  assert.deepEqual(["D1", "D2", "D3", "G:4"].map(gfill), [mix(0), mix(0.5), null, mix(1)]);

  const classes = { ...valued("cluster"), klassen: { anzahl: 3, grenzen: [15, 40, null], farben: ["#000001", null, "#000003"] } };
  const s = scaleOf(null, classes, base, shown);
  const cfill = fillOf(s, classes, base, shown);
  assert.deepEqual(["D1", "D2", "D3", "G:4"].map(cfill), ["#000001", s.colours[1], null, "#000003"]);
});
