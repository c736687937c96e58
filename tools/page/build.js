#!/usr/bin/env node
// Builds build/page/: index.html from the markup template, the inline style
// block, the geodata script (`const RAW=` and the JSON on one line) and the
// engine script bundled from ES modules into one classic script; plus the
// page's other files from their sources under src/.
//
//   node tools/page/build.js [--force]
//   ZELVO_RAW   the geodata file (default build/geodata/raw.json)
//   ZELVO_PAGE_OUT  output folder (default build/page)
import { readFileSync, writeFileSync, mkdirSync, existsSync, copyFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { filesUnder, isUpToDate, recordInputs, readGeodata } from "./build-inputs.js";
import { assemblePage } from "./assemble.js";
import { PAGE_FILES, missingSources } from "./page-files.js";
import { bundleScript } from "./bundle-script.js";
import { buildStartOutlines } from "./start-outlines.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const rawPath = resolve(root, process.env.ZELVO_RAW || "build/geodata/raw.json");
const outDir = resolve(root, process.env.ZELVO_PAGE_OUT || "build/page");
const force = process.argv.includes("--force");

function fail(message) {
  console.error(`page build: ${message}`);
  process.exit(1);
}

const inputs = [rawPath, ...filesUnder(join(root, "src")), ...filesUnder(join(root, "tools/page"))];
const outHtml = join(outDir, "index.html");
const stamp = outDir + ".inputs";
if (!force && isUpToDate(outHtml, stamp, inputs)) {
  console.log("page build: up to date");
  process.exit(0);
}
const rawText = readGeodata(rawPath, fail);

const missing = missingSources(PAGE_FILES, (s) => existsSync(join(root, s)));
if (missing.length) fail(`page file source missing:\n  ${missing.join("\n  ")}`);

// The first base map's outlines, derived from the same geodata (start-outlines.js).
const startOutlines = buildStartOutlines(JSON.parse(rawText));
// As JSON text in a string literal: read with JSON.parse at start, which
// is quicker than the script parser on an object literal of this size.
const engine = await bundleScript(root, "src/engine/main.js", { __ZELVO_START_OUTLINES__: JSON.stringify(JSON.stringify(startOutlines)) });
const html = assemblePage({
  template: readFileSync(join(root, "src/page/index.html"), "utf8"),
  style: readFileSync(join(root, "src/page/engine.css"), "utf8"),
  rawText,
  engine,
  present: PAGE_FILES.map((f) => f.name),
});

mkdirSync(outDir, { recursive: true });
for (const f of PAGE_FILES) {
  if (f.source) copyFileSync(join(root, f.source), join(outDir, f.name));
  else if (f.sources) writeFileSync(join(outDir, f.name), f.sources.map((s) => readFileSync(join(root, s), "utf8")).join("\n"));
  else writeFileSync(join(outDir, f.name), (await bundleScript(root, f.entry)) + "\n");
}
writeFileSync(outHtml, html);
recordInputs(stamp, inputs);
console.log(`page build: ${outHtml} (${(html.length / 1e6).toFixed(2)} M characters, files: ${PAGE_FILES.map((f) => f.name).join(", ")})`);
