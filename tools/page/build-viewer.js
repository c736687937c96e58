#!/usr/bin/env node
// Builds build/viewer.html, the deliverable's template: the builder page's
// markup and style block in their viewer form, the same geodata script, and
// the engine bundled once more for the viewer (no autosave) followed by the
// viewer-mode block of templates/.
//
//   node tools/page/build-viewer.js [--force]
//   ZELVO_RAW         the geodata file (default build/geodata/raw.json)
//   ZELVO_VIEWER_OUT  the output file (default build/viewer.html)
import { bundleScript } from "./bundle-script.js";
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { filesUnder, isUpToDate, recordInputs, readGeodata } from "./build-inputs.js";
import { viewerMarkup, viewerStyle } from "./viewer-markup.js";
import { viewerIcon, sidebarLogo } from "./viewer-logo.js";
import { assembleViewer } from "./viewer-template.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const rawPath = resolve(root, process.env.ZELVO_RAW || "build/geodata/raw.json");
const outFile = resolve(root, process.env.ZELVO_VIEWER_OUT || "build/viewer.html");
const force = process.argv.includes("--force");

function fail(message) {
  console.error(`viewer build: ${message}`);
  process.exit(1);
}

const inputs = [rawPath, ...["src", "templates", "tools/page"].flatMap((d) => filesUnder(join(root, d)))];
const stamp = outFile + ".inputs";
if (!force && isUpToDate(outFile, stamp, inputs)) {
  console.log("viewer build: up to date");
  process.exit(0);
}
const rawText = readGeodata(rawPath, fail);

// The builder page's engine bundle, with the viewer switch on.
const engine = await bundleScript(root, "src/engine/main.js", { __ZELVO_VIEWER__: "true" });
const read = (p) => readFileSync(join(root, p), "utf8");
const logo = read("src/page/zelvo-logo.svg");

let text;
try {
  text = assembleViewer({
    markup: viewerMarkup(read("src/page/index.html"), { icon: viewerIcon(logo), logo: sidebarLogo(logo) }),
    style: viewerStyle(read("src/page/engine.css")),
    rawText,
    engine,
    viewerMode: read("templates/viewer-mode.js"),
  });
} catch (e) {
  fail(e.message);
}

mkdirSync(dirname(outFile), { recursive: true });
writeFileSync(outFile, text);
recordInputs(stamp, inputs);
console.log(`viewer build: ${outFile} (${(Buffer.byteLength(text) / 1e6).toFixed(2)} MB)`);
