import { test } from "node:test";
import assert from "node:assert/strict";
import { MAP_SETTINGS, settingsOf, controlValues } from "./map-settings.js";
import { defaultState } from "../state/index.js";

// Controls as plain values: what controlValues wrote, read back the way
// the page reads its elements (numbers from their text).
function controlsOf(st) {
  const held = new Map(controlValues(st).map(([id, how, v]) => [id, { how, v }]));
  return (id, how) => {
    const c = held.get(id);
    assert.equal(c.how, how, id);
    return how === "number" ? Number(c.v) : c.v;
  };
}

const changed = (() => {
  const st = defaultState();
  return {
    ...st,
    basis: "plz5",
    laender: { D: true, A: false, C: true },
    linien: { breite: 1.5, farbe: "#000000", deckkraft: 0.4 },
    hintergrund: "paper",
    ebenen: { ...st.ebenen, aqua: true, roadsS: true, landesgrenzen: true, staedte: 80, strassenBreite: 2 },
  };
})();

test("a state's settings go into the controls and come back the same", () => {
  for (const st of [defaultState(), changed]) assert.deepEqual(settingsOf(st, controlsOf(st)), st);
});

test("the controls write their members and no others, leaving the state given alone", () => {
  const before = defaultState();
  const copy = JSON.stringify(before);
  const next = settingsOf(before, controlsOf(changed));
  assert.deepEqual(next, { ...changed, flaechen: before.flaechen, beschriftungPos: before.beschriftungPos });
  assert.equal(JSON.stringify(before), copy);
  // Members outside the table keep their very objects.
  for (const member of ["verlauf", "klassen", "beschriftung", "gebiete", "flaechen"]) assert.equal(next[member], before[member], member);
});

test("every control stands for a member the state has, each once", () => {
  const ids = new Set();
  const st = defaultState();
  for (const [id, path, how] of MAP_SETTINGS) {
    assert.ok(!ids.has(id), id);
    ids.add(id);
    const v = path.split(".").reduce((o, m) => o?.[m], st);
    assert.equal(typeof v, { checked: "boolean", number: "number", value: "string" }[how], path);
  }
});
