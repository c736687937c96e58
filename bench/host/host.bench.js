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
for (let i = 0; i < 3; i++) {
  const t0 = process.hrtime.bigint();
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
