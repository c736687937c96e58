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
import { readFileSync, writeFileSync, mkdirSync, existsSync, statSync, readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { checkRaw } from "./check-raw.js";
import { viewerMarkup, viewerStyle } from "./viewer-markup.js";
import { viewerIcon, sidebarLogo } from "./viewer-logo.js";
import { assembleViewer } from "./viewer-template.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const rawPath = resolve(root, process.env.ZELVO_RAW || "build/geodata/raw.json");
const outFile = resolve(root, process.env.ZELVO_VIEWER_OUT || "build/viewer.html");
const force = process.argv.includes("--force");

function filesUnder(dir) {
  const out = [];
  if (!existsSync(dir)) return out;
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) out.push(...filesUnder(p));
    else if (!e.name.endsWith(".test.js")) out.push(p);
  }
  return out;
}

function fail(message) {
  console.error(`viewer build: ${message}`);
  process.exit(1);
}

if (!existsSync(rawPath)) fail(`geodata file missing: ${rawPath} (run make geodata, or set ZELVO_RAW)`);

const inputs = [rawPath, ...["src", "templates", "tools/page"].flatMap((d) => filesUnder(join(root, d)))];
const stamp = outFile + ".inputs";
if (!force && existsSync(outFile)) {
  const built = statSync(outFile).mtimeMs;
  const same = existsSync(stamp) && readFileSync(stamp, "utf8") === inputs.join("\n");
  if (same && inputs.every((f) => statSync(f).mtimeMs <= built)) {
    console.log("viewer build: up to date");
    process.exit(0);
  }
}

const rawText = readFileSync(rawPath, "utf8");
const problems = checkRaw(rawText);
if (problems.length) fail(`${rawPath} is not a usable geodata set:\n  ${problems.join("\n  ")}`);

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
writeFileSync(stamp, inputs.join("\n"));
console.log(`viewer build: ${outFile} (${(Buffer.byteLength(text) / 1e6).toFixed(2)} MB)`);
