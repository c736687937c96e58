// 5,000 sites in the desktop window: placing them (applied whole, to the
// frame after), then drags over the whole map once the settled view has its
// pictures: the first frame, the frames after it, the longest gap and the
// release to the frame after it. With ZELVO_BENCH_COMPARE_PROGRAM another
// build of the program runs beside it. Prints figures with the machine's
// load; checks nothing. Run under Xvfb:
//   ZELVO_TEST_PROGRAM=build/native-test/zelvo-builder xvfb-run -a node bench/host/sites.bench.js
import { loadavg } from "node:os";
import { start } from "../../native/tests/desktop/harness.js";
import { trackPageTimers } from "../../tests/browser/harness.js";
import { PAGE_PAN } from "../page/page-steps.js";

const N = Number(process.env.BENCH_SITES || 5000);
const REPS = Number(process.env.BENCH_REPS || 3);
// Placing and the pictures of thousands of sites take long on a loaded machine.
const SLOW_MS = 600000;
const med = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function siteFigures(program) {
  const app = await start({ program });
  await app.eval("return true");
  // Counts the timers the page sets from now on, to tell when a fit has settled.
  await app.eval(`(${trackPageTimers.toString()})(1000); return true`);
  const placing = await app.eval(`
    const st = zelvoStudioBridge.capture().state;
    const symbols = ["circle", "square", "star", "pin", "triangle"];
    st.gruppen = symbols.map((symbol, i) => ({ id: i + 1, name: "Gruppe " + (i + 1), symbol, farbe: ["#3d9be9", "#e9823d", "#4fb360", "#d9534f", "#9b6fd6"][i], groesse: 7, sichtbar: true }));
    st.orte = [];
    for (let i = 0; i < ${N}; i++) st.orte.push({ id: i + 1, g: (i % 5) + 1, plz: "", name: "Standort " + (i + 1), lon: 6.5 + ((i * 7.31) % 8), lat: 47.6 + ((i * 3.17) % 6.8), radius: i % 5 === 0 ? 25 : null });
    await new Promise((r) => requestAnimationFrame(r));
    const t = performance.now();
    applyState(st);
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    return performance.now() - t;`, SLOW_MS);
  const drags = [];
  for (let i = 0; i < REPS; i++) {
    drags.push(
      await app.eval(`
      const until = async (done, what) => {
        const t0 = performance.now();
        while (!done()) {
          if (performance.now() - t0 > 60000) throw new Error("timed out after 60 s waiting for " + what);
          await new Promise((r) => requestAnimationFrame(r));
        }
      };
      document.getElementById("tbFit").click();
      await until(() => window.__pendingPageTimers() === 0, "the view settling after the fit");
      // Where the page makes a picture of its sites, the drag finds it ready.
      await until(() => !document.querySelector("#map image.site-raster") || document.querySelector("#map image.site-raster[data-ready]"), "the sites' picture");
      const { first, gaps, release } = await (${PAGE_PAN.toString()})();
      const rest = [...gaps].sort((a, b) => a - b);
      return { first, frame: rest[rest.length >> 1], longest: rest[rest.length - 1], release };`, SLOW_MS),
    );
  }
  await app.close();
  return { placing, first: med(drags.map((d) => d.first)), frame: med(drags.map((d) => d.frame)), longest: med(drags.map((d) => d.longest)), release: med(drags.map((d) => d.release)) };
}

const row = (label, f) =>
  console.log(`  ${label.padEnd(40)} placing ${Math.round(f.placing)}; drag: first frame ${Math.round(f.first)}, frame ${Math.round(f.frame)}, longest gap ${Math.round(f.longest)}, release to next frame ${Math.round(f.release)}`);
console.log(`desktop window, ${N} sites at plz2, whole map (ms; drags: medians of ${REPS}; load ${loadavg()[0].toFixed(1)}):`);
row("as built", await siteFigures(undefined));
if (process.env.ZELVO_BENCH_COMPARE_PROGRAM) row(`compare: ${process.env.ZELVO_BENCH_COMPARE_PROGRAM}`, await siteFigures(process.env.ZELVO_BENCH_COMPARE_PROGRAM));
console.log("  goal: placing within 150 ms (chromium), no frame gap over 100 ms during a drag");
