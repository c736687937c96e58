// The studio shell's rebuilds on a large map: the area legend with 200
// territories, and switching a table tab with every unit at plz5.
// Prints figures; checks nothing.
//   node bench/page/shell.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 7);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

// 200 territories of 5 postal codes each, applied as one map state whose
// other members come from the engine's own capture.
async function TERRITORIES(n) {
  const keys = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).map((u) => u.key);
  zelvoStudioBridge.selectKeys([keys[0]], "replace");
  document.getElementById("inpGebName").value = "Vorlage";
  document.getElementById("btnGebCreate").click();
  const st = zelvoStudioBridge.capture().state;
  const model = st.gebiete[0];
  const plzs = Object.keys(RAW.plz).filter((p) => p.startsWith("D"));
  st.gebiete = Array.from({ length: n }, (_, i) => ({ ...model, id: i + 1, name: `Gebiet ${i + 1}`, plzs: plzs.slice(i * 5, i * 5 + 5) }));
  applyState(st);
  return document.querySelectorAll("#gebListe .gitem").length;
}

// One legend rebuild: a node added to the territory list wakes the shell's
// observer, whose callback runs before this function goes on.
async function LEGEND(reps) {
  const list = document.getElementById("gebListe");
  const out = [];
  for (let i = 0; i < reps; i++) {
    const dummy = document.createElement("span");
    const t = performance.now();
    list.append(dummy);
    await Promise.resolve();
    out.push(performance.now() - t);
    dummy.remove();
    await new Promise((r) => setTimeout(r, 20));
  }
  return { times: out, entries: document.querySelectorAll("#studioAreaLegend button").length };
}

async function TABS(reps) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const keys = zelvoStudioBridge.units().map((u) => u.key);
  zelvoStudioBridge.selectKeys(keys.filter((_, i) => i % 3 === 0), "replace");
  const wrap = document.getElementById("tablewrap");
  if (!wrap.classList.contains("open")) document.getElementById("tbTable").click();
  await frame();
  const body = document.getElementById("utBody");
  // A frame with nothing changed, to tell the page's own frame cost apart.
  const idle = [];
  for (let i = 0; i < reps; i++) {
    const t = performance.now();
    await frame();
    idle.push(performance.now() - t);
  }
  const out = { idle, sync: [], frame: [], rows: body.rows.length, named: body.querySelectorAll("tr .nm").length, units: keys.length, open: wrap.classList.contains("open") };
  for (let i = 0; i < reps; i++) {
    for (const view of ["selected", "groups", "all"]) {
      const tab = document.querySelector(`#studioTableTabs [data-view="${view}"]`);
      const t = performance.now();
      tab.click();
      out.sync.push(performance.now() - t);
      await frame();
      out.frame.push(performance.now() - t);
    }
  }
  return out;
}

const suite = await startSuite();
try {
  const page = await suite.open();
  const hasShell = await page.evaluate(() => !!document.getElementById("studioTableTabs"));
  if (!hasShell) throw new Error("the built page has no studio shell");
  await page.evaluate(() => {
    const s = document.getElementById("selBasis");
    s.value = "plz5";
    s.dispatchEvent(new Event("change", { bubbles: true }));
  });
  console.log(`territories on the map: ${await page.evaluate(TERRITORIES, 200)}`);
  const legend = await page.evaluate(LEGEND, REPS);
  console.log(`area legend rebuild with ${legend.entries} entries (legend and target select): ${fmt(legend.times)}`);
  const tabs = await page.evaluate(TABS, REPS);
  console.log(`table view at plz5: ${tabs.units} units, ${tabs.rows} rows in the page (${tabs.named} with a name cell), open ${tabs.open}`);
  console.log(`table tab switch, the shell's pass: ${fmt(tabs.sync)}; to the next frame: ${fmt(tabs.frame)} (goal < 40 ms); a frame without change: ${fmt(tabs.idle)}`);
  await page.closeAll();
} finally {
  await suite.close();
}
