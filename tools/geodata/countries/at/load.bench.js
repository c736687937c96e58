#!/usr/bin/env node
// How long the Austrian construction takes on the real sources, and how
// much memory it needs: node tools/geodata/countries/at/load.bench.js [RUNS]
// Its share of a clean geodata build should stay well under two minutes.
import path from "node:path";
import { fileURLToPath } from "node:url";
import { load } from "../at.js";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../..");
const srcDir = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(ROOT, "../shared/geodata"));
const runs = Number(process.argv[2] ?? 2);

const times = [];
let codes = 0;
for (let i = 0; i < runs; i++) {
  const t0 = process.hrtime.bigint();
  const { features } = await load(srcDir);
  times.push(Number(process.hrtime.bigint() - t0) / 1e9);
  codes = features.length;
}
const best = Math.min(...times);
console.log(`at load: ${codes} codes, best ${best.toFixed(1)} s of ${runs} (${times.map((t) => t.toFixed(1)).join(", ")} s), peak RSS ${(process.resourceUsage().maxRSS / 1024).toFixed(0)} MB`);
