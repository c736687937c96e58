// Figures of the desktop host: start to a drawn map beside its floors (the
// window, the same page in a bare web view), pan and zoom frames at plz5,
// serving index.html through the app protocol, and the app_version round
// trip through the bridge. Prints figures; checks nothing. Run under Xvfb
// (make bench-host).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import { start, waitFor, screenshot, root } from "../../native/tests/desktop/harness.js";
import { PAGE_PAN } from "../page/page-steps.js";
import { openTimed } from "../page/start-floor.js";
import { startSuite } from "../../tests/browser/harness.js";

const ms = (ns) => Number(ns) / 1e6;
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, median: at(0.5), p95: at(0.95), min: s[0], max: s[s.length - 1] };
};
const fmt = (o) => Object.entries(o).map(([k, v]) => `${k} ${typeof v === "number" && !Number.isInteger(v) ? v.toFixed(3) : v}`).join(", ");

// 1. Process start to a drawn map, over a few cold starts with a fresh
// profile each, as built and with CPU painting forced by WebKit's own
// environment variable (the painting choice itself is the program's).
// Figures in ms after the process was started:
//   window: the window exists (the test seam answers; the floor of the host);
//   first byte / last byte of index.html and DOMContentLoaded (only where
//   the page came through the app protocol), engine start and map drawn
//   (the engine's marks), from the page's own timing;
//   on screen: the first screenshot of the window that is not blank
//   (polled, late by up to one screenshot's time).
const median = (xs) => stats(xs.filter((x) => typeof x === "number" && Number.isFinite(x))).median;
async function startFigures(program, env) {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const t0 = process.hrtime.bigint();
    const spawnedAt = Date.now();
    const app = await start({ program, env, waitLoaded: false });
    const since = () => ms(process.hrtime.bigint() - t0);
    let window = NaN;
    await waitFor(async () => {
      try {
        if (!(await app.window()).ok) return false;
        if (Number.isNaN(window)) window = since();
        return await app.eval(
          "return location.protocol === 'zelvo:' && document.readyState === 'complete' && (typeof RAW === 'undefined' || document.querySelector('svg path') !== null)",
        );
      } catch {
        return false;
      }
    }, "a ready page", 60000, 5);
    const nav = await app.eval(`
      // A document handed to the web view whole has no navigation entry.
      const n = performance.getEntriesByType("navigation")[0];
      const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
      return { origin: performance.timeOrigin, responseStart: n?.responseStart, responseEnd: n?.responseEnd,
               dcl: n?.domContentLoadedEventEnd, load: n?.loadEventEnd,
               engineStart: at("zelvo:start"), drawn: at("zelvo:drawn"), ready: at("zelvo:ready") };`);
    const { xid } = await app.window();
    const shot = path.join(os.tmpdir(), `zelvo-bench-${process.pid}.png`);
    let visible = NaN;
    for (let k = 0; k < 200; k++) {
      if (screenshot(xid, shot) > 0.05) {
        visible = since();
        break;
      }
    }
    fs.rmSync(shot, { force: true });
    const page = (t) => (typeof t === "number" ? nav.origin - spawnedAt + t : NaN);
    runs.push({
      window, navigation: page(0), firstByte: page(nav.responseStart), lastByte: page(nav.responseEnd),
      domContentLoaded: page(nav.dcl), engineStart: page(nav.engineStart), mapDrawn: page(nav.drawn),
      load: page(nav.load), onScreen: visible,
    });
    await app.close();
  }
  const out = {};
  for (const key of Object.keys(runs[0])) out[key] = median(runs.map((r) => r[key]));
  return out;
}
const row = (label, o) =>
  console.log(`  ${label.padEnd(52)} ` + Object.entries(o).map(([k, v]) => `${k} ${Number.isFinite(v) ? Math.round(v) : "-"}`).join(", "));
console.log("desktop start, median of 3 cold starts (ms after the process started):");
const asBuilt = await startFigures(undefined, {});
row("as built", asBuilt);
row("CPU painting (WEBKIT_SKIA_ENABLE_CPU_RENDERING=1)", await startFigures(undefined, { WEBKIT_SKIA_ENABLE_CPU_RENDERING: "1" }));
// Another build side by side (for instance the one before a change).
if (process.env.ZELVO_BENCH_COMPARE_PROGRAM) row(`compare: ${process.env.ZELVO_BENCH_COMPARE_PROGRAM}`, await startFigures(process.env.ZELVO_BENCH_COMPARE_PROGRAM, {}));
console.log("  goal: map drawn within 1200 ms; floor: the window (above) and the same page in a bare web view (section 4)");
// The peer of the window's start: the same page in headless chromium, to
// its first frame (timed inside the page: bench/page/start-floor.js), in
// the same run; beside it a frame after the ready page as the remote
// protocol sees it, the figure of earlier runs.
{
  const suite = await startSuite();
  const firstFrames = [], seen = [];
  try {
    for (let i = 0; i < 3; i++) {
      const { page, firstFrame } = await openTimed(suite);
      firstFrames.push(firstFrame);
      seen.push(await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(() => r(performance.now()), 0)))));
      await page.closeAll();
    }
  } finally {
    await suite.close();
  }
  const chromium = median(firstFrames);
  const times = (t) => (Number.isFinite(t) ? `${(t / chromium).toFixed(2)} times` : "-");
  console.log(`  chromium, navigation -> first frame at plz2 (median of 3): ${Math.round(chromium)} ms (through the remote protocol ${Math.round(median(seen))} ms); the window's exec -> map drawn ${times(asBuilt.mapDrawn)}, exec -> on screen ${times(asBuilt.onScreen)} (goal 1.7), machine load ${os.loadavg()[0].toFixed(1)}`);
}

// Pan frame and zoom step at plz5 over the whole map in the desktop
// window: the view's viewBox moved by 20 px, and one zoom step in and out
// with the zoom buttons, each timed to the second animation frame after
// it; then the time until a settled view has its path data rewritten.
async function frameFigures(program) {
  const app = await start({ program });
  await app.eval("return true");
  const figures = await app.eval(`
    const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const sel = document.getElementById("selBasis");
    sel.value = "plz5";
    sel.dispatchEvent(new Event("change", { bubbles: true }));
    document.getElementById("tbFit").click();
    await frames();
    await new Promise((r) => setTimeout(r, 1500));
    await frames();
    const map = document.getElementById("map");
    const points = () => { let n = 0; for (const p of map.querySelectorAll("path[data-k]")) n += (p.getAttribute("d").match(/-?\\d+/g) || []).length / 2; return n; };
    const pan = [], zoom = [];
    for (let i = 0; i < 8; i++) {
      const [x, y, w, h] = map.getAttribute("viewBox").split(" ").map(Number);
      const dx = (w / map.getBoundingClientRect().width) * 20 * (i % 2 ? -1 : 1);
      const t = performance.now();
      map.setAttribute("viewBox", [x + dx, y, w, h].join(" "));
      await frames();
      pan.push(performance.now() - t);
    }
    // Each zoom step alone: the view settles (and its paths are rewritten
    // when the detail changes) before the next one. A rewrite is timed from
    // the settling (SETTLE_MS after the step's frames) to its frames.
    const rewrites = [];
    const first = map.querySelector("path[data-k]");
    for (let i = 0; i < 4; i++) {
      for (const id of ["zin", "zout"]) {
        let rewritten = false;
        const watch = new MutationObserver(() => (rewritten = true));
        watch.observe(first, { attributes: true, attributeFilter: ["d"] });
        const t = performance.now();
        document.getElementById(id).click();
        await frames();
        const stepped = performance.now();
        zoom.push(stepped - t);
        await new Promise((r) => setTimeout(r, 160));
        const settled = performance.now();
        await new Promise((r) => setTimeout(r, 0));
        await frames();
        if (rewritten) rewrites.push(performance.now() - settled);
        watch.disconnect();
        await new Promise((r) => setTimeout(r, 300));
      }
    }
    const med = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
    return { points: points(), pan: med(pan), zoom: med(zoom), settleRewrite: rewrites.length ? med(rewrites) : null, rewrites: rewrites.length };`);
  // A drag as the pointer makes it, once the settled view has its gesture
  // picture: the first frame and the frames after it.
  const drag = await app.eval(`
    document.getElementById("tbFit").click();
    const t = performance.now();
    while (!document.querySelector("#map image.gesture-raster[data-ready]") && performance.now() - t < 15000) {
      await new Promise((r) => setTimeout(r, 50));
    }
    const picture = !!document.querySelector("#map image.gesture-raster[data-ready]");
    const { first, gaps } = await (${PAGE_PAN.toString()})();
    const med = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
    return { picture, first, frame: med(gaps) };`);
  Object.assign(figures, { dragFirst: drag.first, dragFrame: drag.frame, picture: drag.picture });
  await app.close();
  return figures;
}
const frameRow = (label, f) =>
  console.log(`  ${label.padEnd(52)} drag: first frame ${Math.round(f.dragFirst)}, frame ${Math.round(f.dragFrame)}${f.picture ? "" : " (no gesture picture)"}; viewBox pan frame ${Math.round(f.pan)}, zoom step ${Math.round(f.zoom)}, path data rewritten after ${f.rewrites} of 8 steps, ${f.settleRewrite === null ? "-" : Math.round(f.settleRewrite)} each to its frames (points drawn at the whole map: ${Math.round(f.points)})`);
console.log("desktop window, plz5 whole map (ms, median; viewBox moves and zoom buttons, to the second frame):");
frameRow("as built", await frameFigures(undefined));
if (process.env.ZELVO_BENCH_COMPARE_PROGRAM) frameRow(`compare: ${process.env.ZELVO_BENCH_COMPARE_PROGRAM}`, await frameFigures(process.env.ZELVO_BENCH_COMPARE_PROGRAM));
console.log("  goal: pan frame 50 ms, zoom step 150 ms, a drag that moves within 100 ms");

// 2. and 3. in one window.
const app = await start();
const serve = await app.eval(`
  const times = [];
  let bytes = 0;
  for (let i = 0; i < 30; i++) {
    const t = performance.now();
    const r = await fetch("index.html?bench=" + i, { cache: "no-store" });
    bytes = (await r.arrayBuffer()).byteLength;
    times.push(performance.now() - t);
  }
  return { times, bytes };`);
console.log(`serving index.html through the app protocol, fetch round trip (${serve.bytes} bytes, ms):`, fmt(stats(serve.times)));

// The page's clock ticks in whole milliseconds, so calls are timed in
// batches of 100, one after another.
const bridge = await app.eval(`
  for (let i = 0; i < 50; i++) await zelvoHost.invoke("app_version");
  const perCall = [];
  for (let b = 0; b < 20; b++) {
    const t = performance.now();
    for (let i = 0; i < 100; i++) await zelvoHost.invoke("app_version");
    perCall.push((performance.now() - t) / 100);
  }
  return perCall;`);
console.log("app_version round trip through the bridge (ms per call, 20 batches of 100):", fmt(stats(bridge)));
console.log("  goal: under 5 ms");
await app.close();

// The request-answering function alone (decompression and policy), when
// the test build has its benchmark.
const protocolBench = path.join(root, "build/native-test/tests/assets/app_protocol_bench");
if (fs.existsSync(protocolBench)) {
  console.log("app protocol, function alone:");
  console.log(spawnSync(protocolBench, { encoding: "utf8" }).stdout.trimEnd());
}

// 4. How WebKit takes a large document through the custom scheme: WebKit
// reads the stream 8 KiB at a time and hands every piece to the HTML parser
// on its own. Inside an unfinished inline script each piece is appended to
// the script's one text node, so the work grows with the square of the
// script's length (text outside scripts is split into small nodes and stays
// linear). Figures: the page streamed vs handed over whole, and synthetic
// pages whose only content is one inline script of growing length.
const feed = path.join(root, "build/native-test/tests/zelvo_scheme_feed");
const page = path.join(root, "build/page/index.html");
if (fs.existsSync(feed) && fs.existsSync(page)) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-feed-"));
  const runFeed = (file, mode) => {
    const out = spawnSync(feed, [file, mode], { encoding: "utf8", timeout: 60000 }).stdout.trim();
    try {
      return JSON.parse(out.split("\n").pop());
    } catch {
      return null;
    }
  };
  const show = (label, r) =>
    console.log(`  ${label}: ` + (r ? `last byte ${r.page.marks.responseEnd ?? "-"}, DOMContentLoaded ${r.page.marks.domContentLoaded}, load ${r.page.marks.load}, two frames ${r.page.marks.twoFrames}${r.reads ? `, ${r.reads} reads of ${Object.keys(r.readSizes).join("/")} bytes, all done ${(r.lastReadMs - r.firstReadMs).toFixed(0)} ms after the first` : ""}` : "failed"));
  console.log("one load of a document through zelvo:// (ms from navigation start):");
  show("index.html streamed (GMemoryInputStream, length given)", runFeed(page, "memory"));
  show("index.html streamed (counting stream)", runFeed(page, "counted"));
  show("index.html handed over whole (load_bytes, no scheme)", runFeed(page, "bytes"));
  show("index.html from a file:// URL (WebKit's own loader)", runFeed(page, "file"));
  // The same page with a mark behind each inline script (this probe sets
  // no policy, so the extra scripts run): geodata parsed and run, then the
  // engine's start.
  const html = fs.readFileSync(page, "utf8");
  const cut = (from) => html.indexOf("</script>", from) + "</script>".length;
  const first = cut(html.indexOf("<script>"));
  const second = cut(html.indexOf("<script>", first));
  const marked = path.join(tmp, "marked.html");
  fs.writeFileSync(marked, html.slice(0, first) + '<script>performance.mark("geodataRun")</script>' +
    html.slice(first, second) + '<script>performance.mark("engineRun")</script>' + html.slice(second));
  const showMarks = (label, r) =>
    console.log(`  ${label}: ` + (r ? `geodata script run ${r.page.marks.geodataRun}, engine script run ${r.page.marks.engineRun}, first contentful paint ${r.page.paint.find((p) => p[0] === "first-contentful-paint")?.[1] ?? "-"}, two frames after load ${r.page.marks.twoFrames}` : "failed"));
  showMarks("index.html with marks, streamed", runFeed(marked, "memory"));
  showMarks("index.html with marks, handed over whole", runFeed(marked, "bytes"));
  showMarks("index.html with marks, from a file:// URL", runFeed(marked, "file"));
  // The same page with the geodata script's text in a script file of its
  // own: a script file reaches the script engine whole, not through the
  // HTML parser's text node, whatever pieces it arrives in.
  const geodata = html.slice(0, first).lastIndexOf("<script>");
  fs.writeFileSync(path.join(tmp, "geodata.js"), html.slice(geodata + "<script>".length, first - "</script>".length));
  const split = path.join(tmp, "split.html");
  fs.writeFileSync(split, html.slice(0, geodata) + '<script src="geodata.js"></script><script>performance.mark("geodataRun")</script>' +
    html.slice(first, second) + '<script>performance.mark("engineRun")</script>' + html.slice(second));
  showMarks("index.html with marks, geodata as a script file, both streamed", runFeed(split, "memory"));
  const head = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><script>/*';
  for (const mb of [1, 2, 4]) {
    const file = path.join(tmp, `script-${mb}.html`);
    fs.writeFileSync(file, head + "x".repeat(mb * 1e6) + "*/</script></body></html>");
    show(`one inline script, ${mb} MB Latin-1, streamed`, runFeed(file, "memory"));
  }
  fs.rmSync(tmp, { recursive: true, force: true });
}
