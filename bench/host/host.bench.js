// Figures of the desktop host: start to a ready page, serving index.html
// through the app protocol, and the app_version round trip through the
// bridge. Prints figures; checks nothing. Run under Xvfb (make bench-host).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import { start, waitFor, screenshot, root } from "../../native/tests/desktop/harness.js";

const ms = (ns) => Number(ns) / 1e6;
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { n: s.length, median: at(0.5), p95: at(0.95), min: s[0], max: s[s.length - 1] };
};
const fmt = (o) => Object.entries(o).map(([k, v]) => `${k} ${typeof v === "number" && !Number.isInteger(v) ? v.toFixed(3) : v}`).join(", ");

// 1. Process start to the page's engine being ready, over a few cold
// starts with a fresh profile each. "Ready": the load event has run and the
// map has drawn its first paths (a page without a map: the load event).
const startups = [];
const phases = [];
for (let i = 0; i < 3; i++) {
  const t0 = process.hrtime.bigint();
  const spawnedAt = Date.now();
  const app = await start({ waitLoaded: false });
  await waitFor(async () => {
    try {
      return await app.eval(
        "return location.protocol === 'zelvo:' && document.readyState === 'complete' && (typeof RAW === 'undefined' || document.querySelector('svg path') !== null)",
      );
    } catch {
      return false;
    }
  }, "a ready page", 30000, 5);
  const ready = ms(process.hrtime.bigint() - t0);
  // Two animation frames later the drawn map has gone to the screen.
  await app.eval("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
  const painted = ms(process.hrtime.bigint() - t0);
  // Where the time goes, from the page's own navigation timing: the host's
  // start-up until the web view starts the navigation, then the arrival of
  // the last byte of index.html (the parser takes each piece as it comes,
  // so the inline scripts have run by then), DOMContentLoaded after it, the
  // load event; the engine's start and ready marks where the page sets them.
  const nav = await app.eval(`
    const n = performance.getEntriesByType("navigation")[0];
    const fcp = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
    return { origin: performance.timeOrigin, responseStart: n.responseStart, responseEnd: n.responseEnd,
             domInteractive: n.domInteractive, dcl: n.domContentLoadedEventEnd, load: n.loadEventEnd,
             fcp: fcp ? fcp.startTime : null,
             // The engine's own marks of its start, where the page sets them.
             engineStart: performance.getEntriesByName("zelvo:start")[0]?.startTime ?? null,
             engineReady: performance.getEntriesByName("zelvo:ready")[0]?.startTime ?? null };`);
  phases.push({
    hostToNavigation: nav.origin - spawnedAt,
    firstByte: nav.responseStart,
    lastByte: nav.responseEnd,
    lastByteToDOMContentLoaded: nav.dcl - nav.responseEnd,
    loadEvent: nav.load,
    firstContentfulPaint: nav.fcp,
    engineStart: nav.engineStart,
    engineReady: nav.engineReady,
  });
  // What the user sees: the first screenshot of the window that is not
  // blank (polled, so this figure is late by up to one screenshot's time).
  const { xid } = await app.window();
  const shot = path.join(os.tmpdir(), `zelvo-bench-${process.pid}.png`);
  let visible = NaN;
  for (let k = 0; k < 100; k++) {
    if (screenshot(xid, shot) > 0.05) {
      visible = ms(process.hrtime.bigint() - t0);
      break;
    }
  }
  fs.rmSync(shot, { force: true });
  startups.push({ ready, painted, visible });
  await app.close();
}
console.log("start to ready page, map drawn (ms, polled every 5 ms):", fmt(stats(startups.map((s) => s.ready))));
console.log("start to its next frames painted (ms):", fmt(stats(startups.map((s) => s.painted))));
console.log("start to a window screenshot showing the page (ms):", fmt(stats(startups.map((s) => s.visible))));
console.log("  goal: under 2000 ms");
console.log("phases (ms; page clock from navigation start, median of each):");
for (const key of Object.keys(phases[0])) {
  const xs = phases.map((p) => p[key]).filter((x) => typeof x === "number");
  if (xs.length) console.log(`  ${key}: ${fmt(stats(xs))}`);
}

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
