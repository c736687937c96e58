// Exports of the built page in headless chromium on the finest base map:
// the PNG at 2× (SVG document, image decode, canvas, PNG encoding), the
// SVG alone, and the pre-filled import template. Prints figures; checks
// nothing.
//   node bench/page/exports.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 5);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(0)} ms (min ${Math.min(...a).toFixed(0)}, max ${Math.max(...a).toFixed(0)})`;

// Time from the click to the file handed to `o`.
async function TIMED(id) {
  return new Promise((resolve) => {
    const t = performance.now();
    globalThis.o = (name, blob) => resolve({ ms: performance.now() - t, size: blob.size, name });
    document.getElementById(id).click();
  });
}

const suite = await startSuite();
try {
  const page = await suite.open({ width: 1400, height: 900 });
  await page.evaluate(() => {
    const s = document.getElementById("selBasis");
    s.value = "plz5";
    s.dispatchEvent(new Event("change", { bubbles: true }));
    document.getElementById("pngScale").value = "2";
  });
  const units = await page.evaluate(() => zelvoStudioBridge.units().length);
  const measure = async (cases) => {
    for (const [id, what] of cases) {
      const runs = [];
      for (let i = 0; i < REPS; i++) runs.push(await page.evaluate(TIMED, id));
      console.log(`  ${what}: ${fmt(runs.map((r) => r.ms))}, ${(runs[0].size / 1e6).toFixed(2)} MB (${runs[0].name})`);
    }
  };
  console.log(`exports on plz5 (${units} units), map area of a 1400×900 window:`);
  await measure([["btnPng", "PNG 2×"], ["btnSvg", "SVG"], ["btnVorlageIst", "pre-filled template"], ["btnCsvGeb", "area CSV"]]);
  // Labels are the one large set of elements whose look comes from the
  // page's style rules, element by element.
  await page.evaluate(() => {
    const snap = zelvoStudioBridge.capture();
    snap.state.beschriftung.gebiet = true;
    zelvoStudioBridge.restore(snap);
    // Closer in, where the finest units have room for their names.
    zelvoStudioBridge.zoomToPlz(zelvoStudioBridge.units().filter((u) => /^D1[0-4]/.test(u.key)).map((u) => u.key));
  });
  // Labels are placed a moment after a change.
  await page.waitForTimeout(1500);
  const labels = await page.evaluate(() => document.querySelectorAll("#map .labels text").length);
  console.log(`zoomed to Berlin (codes 10…–14…), with the names labelled (${labels} label elements):`);
  await measure([["btnSvg", "SVG"], ["btnPng", "PNG 2×"]]);
  await page.closeAll();
} finally {
  await suite.close();
}
