// The undo history in the built page with a full working state: 200
// territories and a value on every unit of the finest base map. Times one
// checkpoint (capture and compare, with and without a new step) and the
// undo and redo of a step. Prints figures against the goals; checks nothing.
//   node bench/page/history.bench.js   (after make page;
//   ZELVO_PAGE_DIR names another built page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 5);
const TERRITORIES = 200;
const GOALS = { checkpoint: 25, undo: 300 };
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

// The finest base map, then one pasted import: a value for every unit and
// the first units gathered into territories of five.
async function SETUP(territories) {
  const basis = document.getElementById("selBasis");
  basis.value = "plz5";
  basis.dispatchEvent(new Event("change", { bubbles: true }));
  const units = zelvoStudioBridge.units();
  const lines = ["PLZ\tGebiet\tWert"];
  units.forEach((u, i) => lines.push(`${u.key}\t${i < territories * 5 ? "Gebiet " + (Math.floor(i / 5) + 1) : ""}\t${(i * 37) % 1000}`));
  document.getElementById("impTabKarte")?.click();
  document.getElementById("impText").value = lines.join("\n");
  document.getElementById("btnImport").click();
  await new Promise((r) => setTimeout(r, 300));
  const snap = zelvoStudioBridge.capture();
  return { units: units.length, territories: snap.state.gebiete.length, size: JSON.stringify(snap).length };
}

// Each figure is the history's own code: redo with nothing to redo is one
// checkpoint alone (capture, text, compare); after a selection change it
// also records the step. Then that step is undone and redone.
async function ROUND(i) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const h = zelvoStudioHistory;
  if (h.canRedo()) throw new Error("redo stack not empty");
  let t = performance.now();
  h.redo();
  const unchanged = performance.now() - t;
  let steps = 0;
  const count = () => steps++;
  window.addEventListener("zelvo-history-change", count);
  zelvoStudioBridge.selectKeys([zelvoStudioBridge.units()[i].key], "replace");
  t = performance.now();
  h.redo();
  const recorded = performance.now() - t;
  window.removeEventListener("zelvo-history-change", count);
  if (steps !== 1) throw new Error("no step recorded");
  await frame();
  t = performance.now();
  h.undo();
  const undo = performance.now() - t;
  await frame();
  const undoFrame = performance.now() - t;
  t = performance.now();
  h.redo();
  const redo = performance.now() - t;
  await frame();
  const redoFrame = performance.now() - t;
  await new Promise((r) => setTimeout(r, 120));
  return { unchanged, recorded, undo, undoFrame, redo, redoFrame };
}

async function run(page) {
  if (!(await page.evaluate(() => !!window.zelvoStudioHistory))) throw new Error("the built page has no undo history");
  const setup = await page.evaluate(SETUP, TERRITORIES);
  if (setup.territories < TERRITORIES) throw new Error(`only ${setup.territories} territories after the import`);
  const rounds = [];
  for (let i = 0; i < REPS; i++) rounds.push(await page.evaluate(ROUND, 100 + i));
  const pick = (m) => rounds.map((r) => r[m]);
  const goal = (m, g) => (median(pick(m)) < g ? `goal < ${g} ms met` : `goal < ${g} ms MISSED`);
  console.log(`undo history, plz5: ${setup.units} units with values, ${setup.territories} territories, snapshot ${setup.size} characters`);
  console.log(`  checkpoint, nothing changed: ${fmt(pick("unchanged"))}; ${goal("unchanged", GOALS.checkpoint)}`);
  console.log(`  checkpoint recording a step: ${fmt(pick("recorded"))}; ${goal("recorded", GOALS.checkpoint)}`);
  console.log(`  undo: ${fmt(pick("undo"))}, to the next frame ${fmt(pick("undoFrame"))}; ${goal("undoFrame", GOALS.undo)}`);
  console.log(`  redo: ${fmt(pick("redo"))}, to the next frame ${fmt(pick("redoFrame"))}; ${goal("redoFrame", GOALS.undo)}`);
}

const suite = await startSuite();
try {
  const page = await suite.open();
  await run(page);
  await page.closeAll();
} finally {
  await suite.close();
}
