// Random sequences of operations, checked after every step against the
// rules the engine relies on: a postal code in one territory at most, ids
// unique, every site in an existing group, the state valid, and the
// snapshot text stable through a JSON copy and a restore.
import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "./defaults.js";
import { createTerritory, addToTerritory, removeFromTerritory, deleteTerritory, mergeTerritory, dissolveAllTerritories } from "./territories.js";
import { setData, setDataMany, clearValues } from "./unit-data.js";
import { addGroup, addSite, deleteGroup, deleteSite } from "./sites.js";
import { validateState } from "./validate.js";
import { snapshotJson, restoreSnapshot } from "./snapshot.js";
import { readAutosave, autosaveText } from "./autosave.js";

const KEYS = ["D01067", "D04103", "D10115", "D10178", "D80331", "A1010", "A1020", "C1010", "C4103", "C8001", "C9490"];

function prng(seed) {
  return () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
}

function check(state, step) {
  const seen = new Map();
  for (const t of state.gebiete) for (const k of t.plzs) {
    assert.equal(seen.has(k), false, `${step}: ${k} in two territories`);
    seen.set(k, t.id);
  }
  for (const list of [state.gebiete, state.gruppen, state.orte]) {
    assert.equal(new Set(list.map((x) => x.id)).size, list.length, `${step}: ids unique`);
  }
  const groups = new Set(state.gruppen.map((g) => g.id));
  for (const s of state.orte) assert.ok(groups.has(s.g), `${step}: site ${s.id} has its group`);
  assert.doesNotThrow(() => validateState(state), step);
  const text = snapshotJson(state, ["G:1", "D1"]);
  const back = restoreSnapshot(JSON.parse(text));
  assert.deepEqual(back.warnings, [], step);
  assert.equal(snapshotJson(back.state, back.selection), text, `${step}: snapshot round trip`);
  const saved = readAutosave(autosaveText(state, [], "pan", null));
  assert.equal(saved.ok, true, step);
  assert.equal(snapshotJson(saved.state, []), snapshotJson(state, []), `${step}: autosave round trip`);
}

test("random edits keep every rule", () => {
  for (let seed = 1; seed <= 40; seed++) {
    const rnd = prng(seed);
    const pick = (list) => list[Math.floor(rnd() * list.length)];
    const someKeys = () => KEYS.filter(() => rnd() < 0.3);
    let s = defaultState();
    for (let step = 0; step < 30; step++) {
      const t = pick(s.gebiete.length ? s.gebiete : [null]);
      const g = pick(s.gruppen.length ? s.gruppen : [null]);
      const ops = [
        () => { const k = someKeys(); if (k.length) s = createTerritory(s, k, { name: "T" + step }).state; },
        () => t && (s = addToTerritory(s, t.id, someKeys()).state),
        () => t && (s = removeFromTerritory(s, t.id, someKeys()).state),
        () => t && (s = deleteTerritory(s, t.id)),
        () => { const u = pick(s.gebiete.length ? s.gebiete : [null]); if (t && u) s = mergeTerritory(s, t.id, u.id); },
        () => rnd() < 0.2 && (s = dissolveAllTerritories(s)),
        () => (s = setData(s, pick(KEYS), { wert: Math.round(rnd() * 1e4) / 100, beschreibung: rnd() < 0.5 ? "" : "<x> & \"y\"" })),
        () => t && (s = setDataMany(s, ["G:" + t.id, pick(KEYS)], { farbe: "#00ff00" })),
        () => rnd() < 0.1 && (s = clearValues(s)),
        () => (s = addGroup(s, { name: "G" + step }).state),
        () => g && (s = addSite(s, { g: g.id, plzKey: pick(KEYS), name: "S" + step, radius: rnd() * 50 }).state),
        () => g && rnd() < 0.3 && (s = deleteGroup(s, g.id)),
        () => s.orte.length && (s = deleteSite(s, pick(s.orte).id)),
      ];
      const before = JSON.stringify(s);
      const kept = s;
      pick(ops)();
      assert.equal(JSON.stringify(kept), before, `seed ${seed} step ${step}: the old state was not changed`);
      check(s, `seed ${seed} step ${step}`);
    }
  }
});
