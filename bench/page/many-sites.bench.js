// 5,000 sites side by side with their peer, in one run of headless
// chromium:
//   page: the built page, the sites applied whole (as a loaded project),
//         timed to the frame after; then pan drags over the whole map;
//   peer: Leaflet's canvas renderer with the same base map polygons and
//         one circle marker per site.
// Rows: placing the sites, a drag's first frame and its later frames.
// Prints figures with the machine's load; checks nothing.
// With BENCH_BEFORE naming the folder of another page build (an earlier
// commit's), that page runs beside it in the same run, as "before".
//   node bench/page/many-sites.bench.js   (after make page)
import { loadavg } from "node:os";
import { resolve } from "node:path";
import { startSuite, trackPageTimers, waitForPageTimers } from "../../tests/browser/harness.js";
import { servePage } from "../../tools/page/serve.js";
import { median } from "./bare-svg.js";
import { openPeerPage, PEER_DRAW, PEER_STEPS } from "./leaflet-peer.js";
import { PAGE_PAN } from "./page-steps.js";

const REPS = Number(process.env.BENCH_REPS || 3);
const N = Number(process.env.BENCH_SITES || 5000);
const ms = (a) => (a.length ? `${median(a).toFixed(0)} ms` : "–");

// The sites: spread over Germany in five groups, every fifth with a radius.
function sitesOf(n) {
  const out = [];
  for (let i = 0; i < n; i++) out.push({ id: i + 1, g: (i % 5) + 1, plz: "", name: `Standort ${i + 1}`, lon: 6.5 + ((i * 7.31) % 8), lat: 47.6 + ((i * 3.17) % 6.8), radius: i % 5 === 0 ? 25 : null });
  return out;
}

// In the page: the sites applied whole, timed to the frame after.
async function PAGE_PLACE(orte) {
  const st = zelvoStudioBridge.capture().state;
  const symbols = ["circle", "square", "star", "pin", "triangle"];
  st.gruppen = symbols.map((symbol, i) => ({ id: i + 1, name: `Gruppe ${i + 1}`, symbol, farbe: ["#3d9be9", "#e9823d", "#4fb360", "#d9534f", "#9b6fd6"][i], groesse: 7, sichtbar: true }));
  st.orte = orte;
  await new Promise((r) => requestAnimationFrame(r));
  const t = performance.now();
  applyState(st);
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  return performance.now() - t;
}

// In the peer: one circle marker per site on the canvas, timed to the frame after.
async function PEER_PLACE(orte) {
  const L = window.L;
  const map = window.peerMap;
  const renderer = L.canvas({ padding: 0.1 });
  const colours = ["#3d9be9", "#e9823d", "#4fb360", "#d9534f", "#9b6fd6"];
  await new Promise((r) => requestAnimationFrame(r));
  const t = performance.now();
  // Leaflet's flat system of the base map: lat = -y, lng = x of the map plane.
  const layers = orte.map((s) => L.circleMarker([-s.y, s.x], { renderer, radius: 7, color: "#fff", weight: 1.2, fillColor: colours[s.g - 1], fillOpacity: 1 }).bindTooltip(s.name));
  L.layerGroup(layers).addTo(map);
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  return performance.now() - t;
}

const COLUMNS = process.env.BENCH_BEFORE ? ["before", "page", "peer"] : ["page", "peer"];
const rows = new Map();
const add = (row, col, v) => {
  if (!rows.has(row)) rows.set(row, Object.fromEntries(COLUMNS.map((c) => [c, []])));
  rows.get(row)[col].push(...[].concat(v));
};
const addPans = (col, pans) => {
  add(`pan, first frame, ${N} sites`, col, pans.map((p) => p.first));
  add(`pan frame, ${N} sites`, col, pans.map((p) => median(p.gaps)));
  add(`pan, longest frame, ${N} sites`, col, pans.map((p) => Math.max(...p.gaps)));
  add(`pan, release to next frame, ${N} sites`, col, pans.map((p) => p.release));
};

// A page of a build at `url`, ready when the bridge exists.
async function openAt(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(trackPageTimers);
  await page.goto(url + "index.html");
  await page.waitForFunction(() => !!window.zelvoStudioBridge, null, { timeout: 15000 });
  page.closeAll = () => context.close();
  return page;
}

const load = [];
const suite = await startSuite();
const before = process.env.BENCH_BEFORE ? await servePage(resolve(process.env.BENCH_BEFORE)) : null;
try {
  const orte = sitesOf(N);
  for (let rep = 0; rep < REPS; rep++) {
    load.push(loadavg()[0]);
    let view = null;
    for (const col of COLUMNS.filter((c) => c !== "peer")) {
      const page = col === "before" ? await openAt(suite.browser, before.url) : await suite.open();
      add(`placing ${N} sites`, col, await page.evaluate(PAGE_PLACE, orte));
      const pans = [];
      for (let i = 0; i < 3; i++) {
        await page.evaluate(() => fitView());
        await waitForPageTimers(page, "the view settling after the fit", 60000);
        // Where the page makes a picture of its sites, the drag finds it ready.
        await page.waitForFunction(() => !document.querySelector("#map image.site-raster") || document.querySelector("#map image.site-raster[data-ready]"), null, { timeout: 60000 });
        pans.push(await page.evaluate(PAGE_PAN));
      }
      addPans(col, pans);
      if (col === "page") {
        await page.evaluate(() => fitView());
        view = await page.evaluate(() => {
          const svg = document.getElementById("map");
          const r = svg.getBoundingClientRect();
          return {
            box: svg.getAttribute("viewBox").split(" ").map(Number),
            width: Math.round(r.width),
            height: Math.round(r.height),
            ds: [...svg.querySelectorAll(".units path")].map((p) => p.getAttribute("d")),
            // Where the page drew each site, in map units.
            at: [...svg.querySelectorAll(".soSym")].map((g) => g.parentNode.getAttribute("transform").match(/-?[\d.]+/g).map(Number)),
          };
        });
      }
      await page.closeAll();
    }

    const peer = await openPeerPage(suite.browser, view);
    await peer.evaluate(PEER_DRAW, { ds: view.ds, box: view.box });
    add(`placing ${N} sites`, "peer", await peer.evaluate(PEER_PLACE, orte.map((s, i) => ({ ...s, x: view.at[i][0], y: view.at[i][1] }))));
    const peerPans = [];
    for (let i = 0; i < 3; i++) peerPans.push(await peer.evaluate(PEER_STEPS));
    addPans("peer", peerPans);
    await peer.close();
  }
  const w = Math.max(...[...rows.keys()].map((k) => k.length));
  console.log(`${"".padEnd(w)}  ${COLUMNS.map((c) => c.padStart(8)).join("  ")}   (medians of ${REPS} runs; load ${load.map((l) => l.toFixed(1)).join(", ")})`);
  for (const [row, c] of rows) console.log(`${row.padEnd(w)}  ${COLUMNS.map((col) => ms(c[col]).padStart(8)).join("  ")}`);
  console.log("page: the built page at plz2, the sites applied whole; peer: Leaflet canvas renderer, the same polygons and a circle marker per site.");
} finally {
  await before?.close();
  await suite.close();
}
