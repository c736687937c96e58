import test from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "../state/defaults.js";
import { labelCandidates } from "./label-candidates.js";

// Two units side by side; anchors stand in for the geodata's label points.
const base = {
  count: 2,
  keys: ["D10", "D20"],
  names: ["10", "20"],
  plzLists: [["D10115"], ["D20095"]],
  bbox: new Float64Array([0, 0, 10, 20, 10, 0, 30, 5]),
};
const anchors = { ofBase: () => new Int32Array([5, 10, 20, 2]), ofTerritory: () => [7, 7] };

test("label candidates: a unit's point or where it was moved, its box, its lines; territories always pinned", () => {
  const st = defaultState();
  const state = {
    ...st,
    beschriftung: { ...st.beschriftung, gebiet: true, wert: true },
    flaechen: { D20: { wert: 3, beschreibung: "", farbe: "" } },
    beschriftungPos: { D10: [1, 2] },
  };
  const territory = { name: "Nord", plzs: ["D10115"], wert: null, beschreibung: "" };
  const shown = new Map([["G:1", { territory, members: [0], bbox: [0, 0, 4, 6] }]]);
  const got = labelCandidates(state, base, shown, anchors);
  assert.deepEqual(
    got.map(({ key, x, y, w, h, pinned }) => [key, x, y, w, h, pinned]),
    [["D10", 1, 2, 10, 20, true], ["D20", 20, 2, 20, 5, false], ["G:1", 7, 7, 4, 6, true]],
  );
  assert.equal(got[1].lines.length, 2, "name and value");
});

test("label candidates: none when the labels show nothing or there is no base map", () => {
  const st = defaultState();
  const off = { ...st, beschriftung: { ...st.beschriftung, gebiet: false, wert: false, beschreibung: false } };
  assert.deepEqual(labelCandidates(off, base, new Map(), anchors), []);
  assert.deepEqual(labelCandidates({ ...st, beschriftung: { ...st.beschriftung, gebiet: true } }, null, new Map(), anchors), []);
});
