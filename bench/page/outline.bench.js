// Outline building: the engine's edge-parity dissolve against
// topojson-client's merge on the same groups of postal-code units, side by
// side in one headless chromium run. The topology for merge is built by
// mapshaper beforehand (not timed).
//   node bench/page/outline.bench.js   (after make page)
import { build } from "esbuild";
import { chromium } from "playwright-core";
import mapshaper from "mapshaper";
import { decodePoints } from "../../src/geo/codec.js";
import { builtRaw, chromiumPath } from "../../tests/browser/harness.js";

const BASES = ["de", "bl", "lk", "plz1", "plz2", "plz3"];
const raw = builtRaw();

const features = Object.entries(raw.plz).map(([k, e]) => ({
  type: "Feature",
  properties: { k },
  geometry: {
    type: "MultiPolygon",
    coordinates: e[6].map((s) => {
      const p = decodePoints(s);
      return [[...p, p[0]]];
    }),
  },
}));
const made = await mapshaper.applyCommands("-i units.json -o format=topojson out.json", {
  "units.json": { type: "FeatureCollection", features },
});
const topology = JSON.parse(made["out.json"].toString());
topology.objects.units = topology.objects[Object.keys(topology.objects)[0]];

const bundle = await build({
  entryPoints: [new URL("./outline-entry.js", import.meta.url).pathname],
  bundle: true,
  format: "iife",
  write: false,
});

const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ["--no-sandbox"] });
try {
  const page = await browser.newPage();
  await page.addScriptTag({ content: bundle.outputFiles[0].text });
  const r = await page.evaluate(([raw, topology, bases]) => outlineBench(raw, topology, bases, 3), [raw, topology, BASES]);
  const { decode, index, runs } = r.prepare;
  console.log(`prepared once at start: decode ${decode.toFixed(0)} ms, edge index ${index.toFixed(0)} ms, border runs ${runs.toFixed(0)} ms`);
  let ours = 0, theirs = 0;
  for (const row of r.rows) {
    ours += row.ours;
    theirs += row.theirs;
    console.log(
      `${row.basis.padEnd(4)} ${String(row.groups).padStart(6)} groups: dissolve ${row.ours.toFixed(1)} ms (first ${row.first.toFixed(1)}), merge ${row.theirs.toFixed(1)} ms, ` +
        `${(row.theirs / row.ours).toFixed(1)}x (rings ${row.ringsOurs} / ${row.ringsTheirs})`,
    );
  }
  console.log(`all: dissolve ${ours.toFixed(0)} ms, merge ${theirs.toFixed(0)} ms, ${(theirs / ours).toFixed(1)}x faster`);
} finally {
  await browser.close();
}
