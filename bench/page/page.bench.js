// Start, base-map switches, view steps and bridge look-ups of the built
// page in headless chromium. Prints figures; checks nothing.
//   node bench/page/page.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";
import { fmt, median } from "./bare-svg.js";
import { SWITCH, PAGE_PAN } from "./page-steps.js";
import { rawOnlyPage, rawParsed, openTimed } from "./start-floor.js";
import { loadavg, cpus } from "node:os";

const BASES = ["de", "bl", "lk", "gem", "plz1", "plz2", "plz3", "plz4", "plz5"];
const REPS = Number(process.env.BENCH_REPS || 5);

// Zoom steps and the bridge's unit look-ups, in the page.
async function VIEW_STEPS() {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  const zoom = [];
  for (let i = 0; i < 6; i++) {
    await frame();
    const t = performance.now();
    document.getElementById(i % 2 ? "zout" : "zin").click();
    await frame();
    await frame();
    zoom.push(performance.now() - t);
  }
  const lookups = [];
  for (let i = 0; i < 5; i++) {
    const t = performance.now();
    let n = 0;
    for (const u of zelvoStudioBridge.units()) n += zelvoStudioBridge.unitPlzs(u.key).length;
    lookups.push(performance.now() - t);
    if (!n) throw new Error("no postal codes");
  }
  return { zoom, lookups, units: zelvoStudioBridge.units().length };
}

const suite = await startSuite();
try {
  // The start beside its floor, one after the other in each round: the
  // geodata script alone, then the page to its first frame.
  const floorHtml = rawOnlyPage();
  const floor = [], ready2 = [], painted2 = [], seen2 = [], prepared = [], ready5 = [];
  const load = [loadavg()[0]];
  for (let i = 0; i < REPS; i++) {
    floor.push(await rawParsed(suite.browser, floorHtml));
    const { page, firstFrame } = await openTimed(suite);
    const r = await page.evaluate(async () => {
      const ready = performance.getEntriesByName("zelvo:ready")[0].startTime;
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return { ready, seen: performance.now() };
    });
    // The geometry that the first map did without, made off the first frame.
    // (A build that makes it before the first map, such as an earlier one
    // compared through ZELVO_PAGE_DIR, marks "indexed" instead.)
    await page.waitForFunction(() => performance.getEntriesByName("zelvo:prepared").length + performance.getEntriesByName("zelvo:indexed").length > 0, null, {
      timeout: 60000,
    });
    prepared.push(await page.evaluate(() => (performance.getEntriesByName("zelvo:prepared")[0] ?? performance.getEntriesByName("zelvo:indexed")[0]).startTime));
    await page.closeAll();
    // plz5 as soon as the page is ready: what the geometry prepared later
    // costs a switch that comes before it.
    const page5 = await suite.open();
    const painted = await page5.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now();
    });
    ready5.push(painted + (await page5.evaluate(SWITCH, "plz5")).drawn);
    ready2.push(r.ready);
    painted2.push(firstFrame);
    seen2.push(r.seen);
    await page5.closeAll();
  }
  load.push(loadavg()[0]);
  console.log(`start at plz2: geodata script alone (floor) ${fmt(floor)}; first frame ${fmt(painted2)}, ${(median(painted2) / median(floor)).toFixed(2)} times the floor (goal 1.5)`);
  console.log(`  navigation -> bridge ready, plz2 drawn: ${fmt(ready2)}; rings decoded and indexed (off the first frame): ${fmt(prepared)}`);
  console.log(`  a frame after the ready page as the remote protocol sees it (its round trips included): ${fmt(seen2)}`);
  console.log(`  machine load (1-minute average) ${load.map((l) => l.toFixed(1)).join(" -> ")} on ${cpus().length} cores`);
  console.log(`navigation -> plz5 drawn (start at plz2, then switch at once): ${fmt(ready5)}`);

  // The first switch to each base map on a fresh page: nothing of it is
  // drawn yet (later switches back find their path data kept). plz2 is
  // drawn at the start.
  {
    const page = await suite.open();
    for (const basis of BASES.filter((b) => b !== "plz2")) {
      await page.evaluate(SWITCH, "plz2");
      const r = await page.evaluate(SWITCH, basis);
      console.log(`first switch to ${basis.padEnd(4)}: engine ${r.sync.toFixed(0)} ms; to the next frame ${r.drawn.toFixed(0)} ms`);
    }
    await page.closeAll();
  }

  const page = await suite.open();
  for (const basis of BASES) {
    const sync = [], drawn = [];
    for (let i = 0; i < REPS; i++) {
      await page.evaluate(SWITCH, "plz2");
      const r = await page.evaluate(SWITCH, basis);
      sync.push(r.sync);
      drawn.push(r.drawn);
    }
    console.log(`switch plz2 -> ${basis.padEnd(4)}: engine ${fmt(sync)}; to the next frame ${fmt(drawn)}`);
  }

  // The whole map in view, then zoomed into one city (about 20 km across).
  for (const [basis, city] of [["plz5", false], ["plz5", true], ["plz2", false]]) {
    await page.evaluate(SWITCH, basis);
    await page.evaluate((city) => {
      if (!city) return fitView();
      const keys = zelvoStudioBridge.units().map((u) => u.key).filter((k) => /^D80[3-9]/.test(k));
      zelvoStudioBridge.zoomToPlz(keys.length ? keys : [zelvoStudioBridge.units()[0].key]);
    }, city);
    const view = await page.evaluate(VIEW_STEPS);
    // The gesture picture of this view, where the page makes one.
    await page.waitForFunction(() => document.querySelector("#map image.gesture-raster[data-ready]"), null, { timeout: 30000 }).catch(() => {});
    view.gaps = (await page.evaluate(PAGE_PAN)).gaps;
    const where = `${basis}${city ? " (zoomed into München)" : " (whole map)"}`;
    console.log(`zoom step at ${where}, click to second frame: ${fmt(view.zoom)}`);
    console.log(`pan frame at ${where}, interval between frames while dragging: ${fmt(view.gaps)}`);
    if (!city) console.log(`units() + unitPlzs() over all ${view.units} units at ${basis}: ${fmt(view.lookups)}`);
  }
  await page.closeAll();
} finally {
  await suite.close();
}
