#!/usr/bin/env node
// Stand-alone check of the Austrian construction:
//   node tools/geodata/countries/at/check.js [--out DIR]
// Runs load(), writes the areas as GeoJSON (build/geodata/at-debug/ by
// default) and checks, after projection and rounding to map units, that the
// areas tile the country: every inner edge is used by exactly two areas, and
// dissolving all areas leaves only the country outline and true holes.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { load } from "../at.js";
import { forward } from "../../projection.js";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../..");

const polygonsOf = (g) => (g.type === "Polygon" ? [g.coordinates] : g.coordinates);

// Rounded map-unit rings without the closing point and without repeats.
export function roundedRings(geometry) {
  const rings = [];
  for (const poly of polygonsOf(geometry)) for (const ring of poly) {
    const out = [];
    for (const [lon, lat] of ring.slice(0, -1)) {
      const [x, y] = forward(lon, lat).map(Math.round);
      const last = out[out.length - 1];
      if (!last || last[0] !== x || last[1] !== y) out.push([x, y]);
    }
    while (out.length > 1 && out[0][0] === out[out.length - 1][0] && out[0][1] === out[out.length - 1][1]) out.pop();
    if (out.length >= 3) rings.push(out);
  }
  return rings;
}

// Counts how often each undirected edge occurs over all rings.
export function edgeUse(ringLists) {
  const use = new Map();
  for (const rings of ringLists) for (const r of rings) for (let i = 0; i < r.length; i++) {
    const a = `${r[i][0]},${r[i][1]}`, b = `${r[(i + 1) % r.length][0]},${r[(i + 1) % r.length][1]}`;
    const k = a < b ? `${a} ${b}` : `${b} ${a}`;
    use.set(k, (use.get(k) ?? 0) + 1);
  }
  const histogram = {};
  for (const n of use.values()) histogram[n] = (histogram[n] ?? 0) + 1;
  return histogram;
}

// Walks the edges used an odd number of times (the outline) into rings.
// Borders that neighbours do not share vertex for vertex show up as extra
// (sliver) rings.
export function outline(ringLists) {
  const use = new Map();
  for (const rings of ringLists) for (const r of rings) for (let i = 0; i < r.length; i++) {
    const a = `${r[i][0]},${r[i][1]}`, b = `${r[(i + 1) % r.length][0]},${r[(i + 1) % r.length][1]}`;
    const k = a < b ? `${a} ${b}` : `${b} ${a}`;
    use.set(k, (use.get(k) ?? 0) + 1);
  }
  const next = new Map();
  const edges = [];
  for (const [k, n] of use) {
    if (n % 2 === 0) continue;
    const [a, b] = k.split(" ");
    const id = edges.length;
    edges.push(k);
    for (const [p, q] of [[a, b], [b, a]]) {
      if (!next.has(p)) next.set(p, []);
      next.get(p).push({ q, id });
    }
  }
  const walked = new Set();
  let rings = 0;
  for (const [, list] of next) for (const first of list) {
    if (walked.has(first.id)) continue;
    rings++;
    let step = first;
    while (step && !walked.has(step.id)) {
      walked.add(step.id);
      step = next.get(step.q).find((s) => !walked.has(s.id));
    }
  }
  return { rings, edges: edges.length };
}

async function main() {
  const args = process.argv.slice(2);
  const out = path.resolve(args[0] === "--out" ? args[1] : path.join(ROOT, "build/geodata/at-debug"));
  const srcDir = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(ROOT, "../shared/geodata"));
  const t0 = Date.now();
  const { features, report } = await load(srcDir, console.log);
  const seconds = (Date.now() - t0) / 1000;
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, "at.geojson"), JSON.stringify({
    type: "FeatureCollection",
    features: features.map(({ geometry, ...properties }) => ({ type: "Feature", properties, geometry })),
  }));
  fs.writeFileSync(path.join(out, "report.txt"), report.join("\n") + "\n");
  const ringLists = features.map((f) => roundedRings(f.geometry));
  const rings = ringLists.reduce((s, r) => s + r.length, 0);
  const points = ringLists.reduce((s, r) => s + r.reduce((t, x) => t + x.length, 0), 0);
  const border = outline(ringLists);
  console.log(report.slice(0, 3).join("\n"));
  console.log(`codes ${features.length}, rings ${rings}, points ${points} (unsimplified), load ${seconds.toFixed(1)} s`);
  console.log(`edge use ${JSON.stringify(edgeUse(ringLists))}`);
  console.log(`outline: ${border.rings} rings, ${border.edges} edges`);
  console.log(`written to ${out}`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((err) => { console.error(err.stack ?? err); process.exitCode = 1; });
}
