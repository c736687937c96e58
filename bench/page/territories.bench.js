// Territory edits and working-state captures of the built page in headless
// chromium, on a coarse and on the finest base map. Prints figures; checks
// nothing.
//   node bench/page/territories.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 5);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

// Creates a territory of `n` German units, captures twice, then dissolves
// it again; the time of each step in the engine (the click's own work) and
// with the frame after it.
async function ROUND(n) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const keys = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, n).map((u) => u.key);
  zelvoStudioBridge.selectKeys(keys, "replace");
  let t = performance.now();
  document.getElementById("btnGebCreate").click();
  const createEngine = performance.now() - t;
  await frame();
  const create = performance.now() - t;
  t = performance.now();
  const a = JSON.stringify(zelvoStudioBridge.capture());
  const b = JSON.stringify(zelvoStudioBridge.capture());
  const capture = (performance.now() - t) / 2;
  if (a !== b) throw new Error("captures differ");
  t = performance.now();
  document.getElementById("btnGebDelete").click();
  const dissolveEngine = performance.now() - t;
  await frame();
  return { create, createEngine, capture, dissolve: performance.now() - t, dissolveEngine, size: a.length };
}

const suite = await startSuite();
try {
  const page = await suite.open();
  for (const [basis, n] of [["plz2", 10], ["plz5", 10], ["plz5", 500], ["plz5", 2000]]) {
    await page.evaluate((b) => {
      const s = document.getElementById("selBasis");
      s.value = b;
      s.dispatchEvent(new Event("change", { bubbles: true }));
    }, basis);
    const rounds = [];
    for (let i = 0; i < REPS; i++) rounds.push(await page.evaluate(ROUND, n));
    const pick = (m) => fmt(rounds.map((r) => r[m]));
    console.log(`territory of ${n} units on ${basis}:`);
    console.log(`  create: engine ${pick("createEngine")}; to the next frame ${pick("create")}`);
    console.log(`  dissolve: engine ${pick("dissolveEngine")}; to the next frame ${pick("dissolve")}`);
    console.log(`  capture ${pick("capture")} (${rounds[0].size} characters)`);
  }
  await page.closeAll();
} finally {
  await suite.close();
}
