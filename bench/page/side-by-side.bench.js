// The page's start and its gestures side by side with their floor and a
// peer, in one run of headless chromium:
//   floor: the page's parse with RAW alone; a bare SVG of the same paths;
//   page:  the built page (the gesture picture ready where it is used);
//   peer:  Leaflet's canvas renderer drawing the same polygons.
// Rows: ready at plz2, first switch to plz5, pan frame and zoom step at
// plz5 over the whole map and zoomed into München. Prints figures; checks
// nothing.
//   node bench/page/side-by-side.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";
import { rawOnlyPage, rawParsed } from "./start-floor.js";
import { BARE_SVG, median } from "./bare-svg.js";
import { openPeerPage, PEER_DRAW, PEER_STEPS } from "./leaflet-peer.js";
import { SWITCH, PAGE_PAN } from "./page-steps.js";
import { loadavg, cpus } from "node:os";

const REPS = Number(process.env.BENCH_REPS || 3);
const ms = (a) => (a.length ? `${median(a).toFixed(0)} ms` : "–");

// The gesture picture, where the page makes one for this view.
async function pictureSettled(page, expected) {
  if (!expected) return page.evaluate(() => new Promise((r) => setTimeout(r, 600)));
  await page.waitForFunction(() => document.querySelector("#map image.gesture-raster[data-ready]"), null, { timeout: 30000 });
}

// In the page: one zoom step of the zoom buttons, to the second frame after the click.
async function PAGE_ZOOM(id) {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  await frame();
  const t = performance.now();
  document.getElementById(id).click();
  await frame();
  await frame();
  return performance.now() - t;
}

const rows = new Map();
const add = (row, col, v) => {
  if (!rows.has(row)) rows.set(row, { floor: [], page: [], peer: [] });
  rows.get(row)[col].push(...[].concat(v));
};

const loadBefore = loadavg()[0];
const suite = await startSuite();
try {
  const floorHtml = rawOnlyPage();
  let geometry = null;
  for (let rep = 0; rep < REPS; rep++) {
    // floor: the parse of RAW alone
    add("ready at plz2", "floor", await rawParsed(suite.browser, floorHtml));
    // page
    const page = await suite.open();
    const ready = await page.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now();
    });
    add("ready at plz2", "page", ready);
    add("first switch to plz5", "page", (await page.evaluate(SWITCH, "plz5")).drawn);
    for (const city of [false, true]) {
      const where = city ? "plz5 München" : "plz5 whole map";
      const setView = () =>
        page.evaluate((city) => {
          if (!city) return fitView();
          zelvoStudioBridge.zoomToPlz(zelvoStudioBridge.units().map((u) => u.key).filter((k) => /^D8[01]/.test(k)));
        }, city);
      await setView();
      const expected = await page.evaluate(() => !!document.querySelector("#map image.gesture-raster") && zelvoStudioBridge.units().length > 0);
      const info = await page.evaluate(() => {
        const svg = document.getElementById("map");
        const r = svg.getBoundingClientRect();
        return { box: svg.getAttribute("viewBox").split(" ").map(Number), width: Math.round(r.width), height: Math.round(r.height) };
      });
      // A picture is made only where the paths in view are many.
      const many = await page.evaluate(() => {
        const b = document.getElementById("map").viewBox.baseVal;
        let n = 0;
        for (const p of document.querySelectorAll("#map .units path")) {
          const bb = p.getBBox();
          if (bb.x <= b.x + b.width && bb.x + bb.width >= b.x && bb.y <= b.y + b.height && bb.y + bb.height >= b.y) n++;
        }
        return n;
      });
      // The page learns from its first drags how best to paint a drag
      // (render/drag-way.js): the first drag and the third are both shown.
      const pans = [];
      for (let i = 0; i < 3; i++) {
        // Back where the picture was made, so each drag finds it ready.
        if (i > 0) await setView();
        await page.waitForTimeout(400);
        await pictureSettled(page, expected && many >= 1000);
        pans.push(await page.evaluate(PAGE_PAN));
      }
      await setView();
      add(`pan frame, ${where}`, "page", pans[2].gaps);
      add(`pan frame, first drag, ${where}`, "page", pans[0].gaps);
      add(`pan, first frame, ${where}`, "page", pans[2].first);
      for (let i = 0; i < 4; i++) {
        await pictureSettled(page, expected && many >= 1000);
        add(`zoom step, ${where}`, "page", await page.evaluate(PAGE_ZOOM, i % 2 ? "zout" : "zin"));
      }
      if (rep === 0) {
        if (!geometry) geometry = await page.evaluate(() => [...document.querySelectorAll("#map .units path")].map((p) => p.getAttribute("d")));
        info.markup = await page.evaluate(() => document.querySelector("#map .units").innerHTML);
        (rows.views ??= []).push({ where, ...info, inView: many });
      }
      await page.evaluate(() => fitView());
    }
    await page.closeAll();

    for (const v of rows.views) {
      // floor: the bare SVG
      const bare = await suite.browser.newPage({ viewport: { width: v.width, height: v.height } });
      const b = await bare.evaluate(BARE_SVG, { markup: v.markup, box: v.box, zoomSteps: 4 });
      if (v.where.endsWith("whole map")) add("first switch to plz5", "floor", b.insert);
      add(`pan frame, ${v.where}`, "floor", b.pan);
      add(`zoom step, ${v.where}`, "floor", b.zoom);
      await bare.close();
      // peer
      const peer = await openPeerPage(suite.browser, v);
      const drawn = await peer.evaluate(PEER_DRAW, { ds: geometry, box: v.box });
      if (v.where.endsWith("whole map")) add("first switch to plz5", "peer", drawn);
      const s = await peer.evaluate(PEER_STEPS);
      add(`pan frame, ${v.where}`, "peer", s.gaps);
      add(`zoom step, ${v.where}`, "peer", s.zoom);
      await peer.close();
    }
  }
  const w = Math.max(...[...rows.keys()].map((k) => k.length));
  console.log(`${"".padEnd(w)}  ${"floor".padStart(8)}  ${"page".padStart(8)}  ${"peer".padStart(8)}   (medians of ${REPS} runs)`);
  for (const [row, c] of rows) console.log(`${row.padEnd(w)}  ${ms(c.floor).padStart(8)}  ${ms(c.page).padStart(8)}  ${ms(c.peer).padStart(8)}`);
  for (const v of rows.views) console.log(`view ${v.where}: ${v.width}x${v.height} px, ${v.inView} unit paths in view`);
  console.log(`machine load (1-minute average) ${loadBefore.toFixed(1)} -> ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`);
  console.log("floor: ready = RAW parsed alone; switch, pan and zoom = bare SVG of the same paths. peer: Leaflet canvas renderer, the plz5 polygons.");
} finally {
  await suite.close();
}
