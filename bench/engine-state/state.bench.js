// Figures for the working-state core on a synthetic data set of the real
// size (no source data): 13,500 postal keys, values on all of them, 200
// territories. Goals: snapshot under 5 ms, territory edit under 50 ms,
// 10,000-row import under 1 s.
import { defaultState } from "../../src/engine/state/defaults.js";
import { snapshotJson, captureSnapshot } from "../../src/engine/state/snapshot.js";
import { setData } from "../../src/engine/state/unit-data.js";
import { createTerritory, addToTerritory } from "../../src/engine/state/territories.js";
import { applyImport } from "../../src/engine/io/apply-import.js";
import { parsePastedText } from "../../src/engine/io/import-rows.js";
import { plzDisplay } from "../../src/engine/state/keys.js";

const keys = [];
for (let i = 0; i < 8000; i++) keys.push("D" + String(10000 + i * 11).padStart(5, "0"));
for (let i = 0; i < 2500; i++) keys.push("A" + String(1000 + i * 3));
for (let i = 0; i < 3000; i++) keys.push("C" + String(1000 + i * 2 + 1));
const known = new Set(keys);
const lookup = { hasPlz: (k) => known.has(k), population: () => 100 };

function time(label, runs, fn) {
  fn();
  const t = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    fn();
    t.push(performance.now() - t0);
  }
  t.sort((a, b) => a - b);
  const median = t[Math.floor(t.length / 2)];
  console.log(`${label}: median ${median.toFixed(2)} ms, best ${t[0].toFixed(2)} ms (${runs} runs)`);
  return median;
}

let state = defaultState();
for (const [i, key] of keys.entries()) state.flaechen[key] = { wert: i * 1.5, beschreibung: i % 10 ? "" : "Kunde " + i, farbe: i % 7 ? "" : "#336699" };
for (let t = 0; t < 200; t++) state = createTerritory(state, keys.slice(t * 60, t * 60 + 60), { name: `Gebiet ${t}` }).state;
const selection = keys.slice(0, 2000);

let edits = 0;
const results = {
  snapshot: time("snapshotJson, no change since the last one (200 territories, 13,500 values, 2,000 selected)", 30, () => snapshotJson(state, selection)),
  snapshotAfterTerritoryEdit: time("snapshotJson after a territory edit", 30, () =>
    snapshotJson(addToTerritory(state, 1, [keys[13000 + (edits++ % 400)]]).state, selection),
  ),
  snapshotAfterValueEdit: time("snapshotJson after a value edit (unit table written anew)", 30, () =>
    snapshotJson(setData(state, keys[edits++ % 1000], { wert: edits }), selection),
  ),
  captureStringify: time("captureSnapshot + JSON.stringify, as a reader of capture does", 30, () => JSON.stringify(captureSnapshot(state, selection))),
  create: time("createTerritory of 500 postal codes (taking them from others)", 30, () => createTerritory(state, keys.slice(5000, 5500), { name: "Neu" })),
  add: time("addToTerritory with 500 postal codes", 30, () => addToTerritory(state, 1, keys.slice(9000, 9500))),
};

const text = ["PLZ\tGebiet\tWert\tBeschreibung"]
  .concat(keys.slice(0, 10000).map((k, i) => `${plzDisplay(k)}\tGebiet ${i % 40}\t${i},5\tZeile ${i}`))
  .join("\n");
results.import = time("parse + apply 10,000 pasted rows (40 territories)", 10, () => applyImport(defaultState(), parsePastedText(text, "karte"), lookup));

const goals = { snapshot: 5, snapshotAfterTerritoryEdit: 5, create: 50, add: 50, import: 1000 };
for (const [k, goal] of Object.entries(goals)) console.log(`${k}: ${results[k] <= goal ? "within" : "OVER"} goal of ${goal} ms`);
