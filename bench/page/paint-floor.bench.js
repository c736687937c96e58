// The floor under the page's own figures: the unit paths of a base map
// copied into a bare page (one svg, one group, no scripts, no other
// styles), then moved through the viewBox alone, as a pan does, and
// drawn anew, as a base-map switch does. What this costs in headless
// chromium is style, layout, paint and raster of that many paths, which no
// engine change can undercut. Prints figures; checks nothing.
//   node bench/page/paint-floor.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 3);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(0)} ms (min ${Math.min(...a).toFixed(0)}, max ${Math.max(...a).toFixed(0)})`;

// [label, extra style of the unit paths, stroke width of the group in
// screen pixels (true) or in map units (false)]
const VARIANTS = [
  ["stroke width on the group", "", false],
  ["non-scaling stroke on every path", "vector-effect:non-scaling-stroke", true],
  ["no stroke at all", "stroke:none", false],
];

async function measure({ markup, box, pathStyle, screenWidth }) {
  const frame = () => new Promise((r) => requestAnimationFrame(r));
  document.body.innerHTML = "";
  document.body.style.margin = "0";
  const style = document.createElement("style");
  style.textContent = `svg{display:block;width:100vw;height:100vh;background:#10171f}g{fill:#2b3e55;stroke:#fff;stroke-opacity:.9;stroke-linejoin:round}path{${pathStyle}}`;
  document.head.replaceChildren(style);
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  svg.setAttribute("viewBox", box.join(" "));
  document.body.append(svg);
  await frame();
  const t = performance.now();
  const g = document.createElementNS("http://www.w3.org/2000/svg", "g");
  g.setAttribute("fill-rule", "evenodd");
  g.setAttribute("stroke-width", String(screenWidth ? 0.8 : (0.8 * box[2]) / innerWidth));
  g.innerHTML = markup;
  svg.append(g);
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const insert = performance.now() - t;
  const gaps = [];
  let last = await frame();
  for (let i = 1; i <= 15; i++) {
    svg.setAttribute("viewBox", [box[0] - i * 40 * (box[2] / innerWidth), box[1], box[2], box[3]].join(" "));
    const now = await frame();
    gaps.push(now - last);
    last = now;
  }
  return { insert, pan: gaps.slice(1) };
}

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
        const r = await bare.evaluate(measure, { ...source, pathStyle, screenWidth });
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
