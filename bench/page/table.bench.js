// The table view of the built page in headless chromium: opening it and
// typing in its filter, on a coarse, a middle and the finest base map, a
// value edit (commit and the table's re-render), and scrolling a page per
// frame. Each figure stands beside its floor measured on the same page in
// the same run: opening beside the map area's resize alone (the frame of
// the table shown without its rows), scrolling beside frames that repaint
// one text of the table bar. With --window the same in the desktop window
// of the test program (WebKitGTK), under Xvfb. Prints figures; checks
// nothing.
//   node bench/page/table.bench.js   (after make page)
//   xvfb-run -a -s "-screen 0 1920x1200x24" node bench/page/table.bench.js --window   (after make native-test)
import { loadavg, cpus } from "node:os";
import { startSuite } from "../../tests/browser/harness.js";
import { start } from "../../native/tests/desktop/harness.js";

const REPS = Number(process.env.BENCH_REPS || 5);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

// Open (to the next frame), type "be" one key at a time, edit one value,
// close. Times include layout: each step waits for the next frame. The
// floor first: the table's frame shown and hidden with the resize the map
// answers, the engine's table left closed (no rows).
async function ROUND() {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const $ = (id) => document.getElementById(id);
  let t = performance.now();
  $("tablewrap").classList.add("open");
  window.dispatchEvent(new Event("resize"));
  await frame();
  const openFloor = performance.now() - t;
  $("tablewrap").classList.remove("open");
  window.dispatchEvent(new Event("resize"));
  await frame();
  t = performance.now();
  $("tbTable").click();
  const openEngine = performance.now() - t;
  await frame();
  const open = performance.now() - t;
  const filter = $("utFilter");
  const keys = [];
  for (const text of ["b", "be", "ber", ""]) {
    t = performance.now();
    filter.value = text;
    filter.dispatchEvent(new Event("input", { bubbles: true }));
    await frame();
    keys.push(performance.now() - t);
  }
  const field = document.querySelector('#utBody tr[data-k] input[data-col="wert"]');
  t = performance.now();
  field.value = String(Math.round(Math.random() * 1000));
  field.dispatchEvent(new Event("change", { bubbles: true }));
  await frame();
  const edit = performance.now() - t;
  const rows = document.querySelectorAll("#utBody > tr").length;
  t = performance.now();
  $("utClose").click();
  await frame();
  return { open, openEngine, openFloor, key: Math.max(...keys), edit, close: performance.now() - t, rows };
}

// With the table open: one page down per frame, 30 frames, then back up;
// the intervals between the frames (the goal: one screen frame, 17 ms).
// The floor: as many frames that each change the text of the row count
// and nothing else, a repaint of the same page.
async function PAGE_SCROLL() {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  const $ = (id) => document.getElementById(id);
  $("tbTable").click();
  await frame();
  const sc = $("unitTable").parentElement;
  const count = $("utCount");
  const text = count.textContent;
  const floor = [];
  let last = await frame();
  for (let i = 0; i < 60; i++) {
    count.textContent = i % 2 ? text : `${text} `;
    const now = await frame();
    floor.push(now - last);
    last = now;
  }
  count.textContent = text;
  const gaps = [];
  last = await frame();
  for (const dir of [1, -1]) {
    for (let i = 0; i < 30; i++) {
      sc.scrollTop += dir * sc.clientHeight;
      const now = await frame();
      gaps.push(now - last);
      last = now;
    }
  }
  const rows = document.querySelectorAll("#utBody > tr[data-k]").length;
  const page = sc.clientHeight;
  $("utClose").click();
  await frame();
  return { gaps, floor, rows, page };
}

function SET_BASE(b) {
  const s = document.getElementById("selBasis");
  s.value = b;
  s.dispatchEvent(new Event("change", { bubbles: true }));
  return zelvoStudioBridge.units().length;
}

/** Every figure for each base map; `run(fn, arg)` runs page code where it is measured. */
async function measure(run) {
  for (const basis of ["plz2", "plz3", "gem", "plz5"]) {
    const total = await run(SET_BASE, basis);
    const load = [loadavg()[0]];
    const rounds = [];
    for (let i = 0; i < REPS; i++) rounds.push(await run(ROUND));
    const pick = (m) => fmt(rounds.map((r) => r[m]));
    const scroll = await run(PAGE_SCROLL);
    load.push(loadavg()[0]);
    console.log(`table view on ${basis} (${total} units, ${rounds[0].rows} rows built), machine load ${load.map((l) => l.toFixed(1)).join(" -> ")} on ${cpus().length} cores:`);
    console.log(`  open: engine ${pick("openEngine")}; to the next frame ${pick("open")} (goal 150 ms); floor, the map area's resize alone ${pick("openFloor")}`);
    console.log(`  filter keystroke (slowest of 4) ${pick("key")}`);
    console.log(`  value edit ${pick("edit")}; close ${pick("close")}`);
    console.log(`  a page (${scroll.page} px) down or up per frame: interval between frames ${fmt(scroll.gaps)} (goal 17 ms); floor, one text repainted per frame ${fmt(scroll.floor)}; ${scroll.rows} rows built at the end`);
  }
}

// A round at plz5 on a loaded machine takes seconds.
const WINDOW_ANSWER_MS = 300000;

if (process.argv.includes("--window")) {
  const app = await start();
  try {
    console.log("desktop window (WebKitGTK, the test program):");
    await measure((fn, arg) => app.eval(`return await (${fn.toString()})(${JSON.stringify(arg ?? null)});`, WINDOW_ANSWER_MS));
  } finally {
    await app.close();
  }
} else {
  const suite = await startSuite();
  try {
    const page = await suite.open();
    console.log("headless chromium:");
    await measure((fn, arg) => page.evaluate(fn, arg));
    await page.closeAll();
  } finally {
    await suite.close();
  }
}
