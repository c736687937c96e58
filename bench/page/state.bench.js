// The engine's working state with a full map: 200 territories and a value
// on every unit of the finest base map. Times `capture` without a change,
// `capture` plus its JSON text after a value edit (what a reader pays after
// every change), and the autosave write. Prints figures; checks nothing.
//   node bench/page/state.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 7);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

async function SETUP() {
  const basis = document.getElementById("selBasis");
  basis.value = "plz5";
  basis.dispatchEvent(new Event("change", { bubbles: true }));
  const lines = ["PLZ\tGebiet\tWert"];
  zelvoStudioBridge.units().forEach((u, i) => lines.push(`${u.key}\t${i < 1000 ? "Gebiet " + (Math.floor(i / 5) + 1) : ""}\t${(i * 37) % 1000}`));
  document.getElementById("impText").value = lines.join("\n");
  document.getElementById("btnImport").click();
  await new Promise((r) => setTimeout(r, 300));
  const snap = zelvoStudioBridge.capture();
  return { territories: snap.state.gebiete.length, values: Object.keys(snap.state.flaechen).length, size: JSON.stringify(snap).length };
}

async function ROUND(i) {
  const b = zelvoStudioBridge;
  let t = performance.now();
  b.capture();
  const capture = performance.now() - t;
  // A value edit through the unit dialog, as a user makes it.
  const key = b.units()[2000 + i].key;
  openUnitDialog(key);
  document.getElementById("duWert").value = String(5000 + i);
  document.getElementById("duOk").click();
  t = performance.now();
  const text = JSON.stringify(b.capture());
  const afterEdit = performance.now() - t;
  // The edit scheduled the autosave; a hidden page writes it at once.
  let written = 0;
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (k, v) {
    written = v.length;
    return setItem.call(this, k, v);
  };
  t = performance.now();
  window.dispatchEvent(new Event("pagehide"));
  const save = performance.now() - t;
  Storage.prototype.setItem = setItem;
  return { capture, afterEdit, save, written, size: text.length };
}

const suite = await startSuite();
try {
  const page = await suite.open();
  const setup = await page.evaluate(SETUP);
  const rounds = [];
  for (let i = 0; i < REPS; i++) rounds.push(await page.evaluate(ROUND, i));
  const pick = (m) => rounds.map((r) => r[m]);
  console.log(`working state, plz5: ${setup.territories} territories, ${setup.values} values, snapshot ${setup.size} characters`);
  console.log(`  capture, nothing changed: ${fmt(pick("capture"))} (goal < 5 ms)`);
  console.log(`  capture + JSON text after a value edit: ${fmt(pick("afterEdit"))}`);
  console.log(`  autosave write after the edit: ${fmt(pick("save"))} (${rounds[0].written} characters)`);
  await page.closeAll();
} finally {
  await suite.close();
}
