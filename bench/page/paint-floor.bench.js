// The floor under the page's own figures: the unit paths of a base map
// copied into a bare page (one svg, one group, no scripts, no other
// styles), then moved through the viewBox alone, as a pan does, and
// drawn anew, as a base-map switch does. What this costs in headless
// chromium is style, layout, paint and raster of that many paths, which no
// engine change can undercut. Prints figures; checks nothing.
//   node bench/page/paint-floor.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";
import { BARE_SVG, fmt, median } from "./bare-svg.js";

const REPS = Number(process.env.BENCH_REPS || 3);

// [label, extra style of the unit paths, stroke width of the group in
// screen pixels (true) or in map units (false)]
const VARIANTS = [
  ["stroke width on the group", "", false],
  ["non-scaling stroke on every path", "vector-effect:non-scaling-stroke", true],
  ["no stroke at all", "stroke:none", false],
];

const suite = await startSuite();
try {
  for (const basis of ["plz5", "plz2"]) {
    const page = await suite.open();
    const source = await page.evaluate((basis) => {
      const sel = document.getElementById("selBasis");
      sel.value = basis;
      sel.dispatchEvent(new Event("change", { bubbles: true }));
      fitView();
      const svg = document.getElementById("map");
      return { markup: svg.querySelector(".units").innerHTML, box: svg.getAttribute("viewBox").split(" ").map(Number), paths: svg.querySelectorAll(".units path").length };
    }, basis);
    await page.closeAll();
    for (const [label, pathStyle, screenWidth] of VARIANTS) {
      const inserts = [], pans = [];
      for (let i = 0; i < REPS; i++) {
        const bare = await suite.browser.newPage({ viewport: { width: 1078, height: 780 } });
        const r = await bare.evaluate(BARE_SVG, { ...source, pathStyle, screenWidth });
        inserts.push(r.insert);
        pans.push(median(r.pan));
        await bare.close();
      }
      console.log(`bare page, ${source.paths} ${basis} paths, ${label}: insert to next frame ${fmt(inserts)}; pan frame ${fmt(pans)}`);
    }
  }
} finally {
  await suite.close();
}
