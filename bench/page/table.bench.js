// The table view of the built page in headless chromium: opening it and
// typing in its filter, on a coarse, a middle and the finest base map, and
// a value edit at plz5 (commit and the table's re-render). Prints figures;
// checks nothing.
//   node bench/page/table.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 5);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

// Open (to the next frame), type "be" one key at a time, edit one value,
// close. Times include layout: each step waits for the next frame.
async function ROUND() {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const $ = (id) => document.getElementById(id);
  let t = performance.now();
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
  return { open, openEngine, key: Math.max(...keys), edit, close: performance.now() - t, rows };
}

// With the table open: one page down per frame, 30 frames, then back up;
// the intervals between the frames (the goal: one screen frame, 17 ms).
async function PAGE_SCROLL() {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  const $ = (id) => document.getElementById(id);
  $("tbTable").click();
  await frame();
  const sc = $("unitTable").parentElement;
  const gaps = [];
  let last = await frame();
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
  return { gaps, rows, page };
}

const suite = await startSuite();
try {
  const page = await suite.open();
  for (const basis of ["plz2", "plz3", "gem", "plz5"]) {
    await page.evaluate((b) => {
      const s = document.getElementById("selBasis");
      s.value = b;
      s.dispatchEvent(new Event("change", { bubbles: true }));
    }, basis);
    const total = await page.evaluate(() => zelvoStudioBridge.units().length);
    const rounds = [];
    for (let i = 0; i < REPS; i++) rounds.push(await page.evaluate(ROUND));
    const pick = (m) => fmt(rounds.map((r) => r[m]));
    console.log(`table view on ${basis} (${total} units, ${rounds[0].rows} rows built):`);
    console.log(`  open: engine ${pick("openEngine")}; to the next frame ${pick("open")}`);
    console.log(`  filter keystroke (slowest of 4) ${pick("key")}`);
    console.log(`  value edit ${pick("edit")}; close ${pick("close")}`);
    const scroll = await page.evaluate(PAGE_SCROLL);
    console.log(`  a page (${scroll.page} px) down or up per frame: interval between frames ${fmt(scroll.gaps)} (goal 17 ms); ${scroll.rows} rows built at the end`);
  }
  await page.closeAll();
} finally {
  await suite.close();
}
