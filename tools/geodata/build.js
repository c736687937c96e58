#!/usr/bin/env node
// Builds the geodata set build/geodata/raw.json from the source data:
//   node tools/geodata/build.js [--force] [--out DIR]
// Sources are read from $ZELVO_GEODATA_DIR (default ../shared/geodata beside
// the repository). The file is written to a temporary name, checked, and only
// then renamed, so a failed build leaves the previous file in place. Nothing
// is done when the stamp of inputs and tool sources is unchanged.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { computeStamp, readStamp } from "./stamp.js";
import { SourceError, sourcePath } from "./source-files.js";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../..");

// The one list of country modules (tools/geodata/countries/<id>.js).
export const COUNTRIES = ["de", "at", "ch"];
// Districts enter the district table in this order of country letters.
const DISTRICT_ORDER = ["D", "A", "C"];

function parseArgs(argv) {
  const opts = { force: false, out: path.join(ROOT, "build/geodata") };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--force") opts.force = true;
    else if (argv[i] === "--out") opts.out = path.resolve(argv[++i]);
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  return opts;
}

async function loadModules() {
  const countries = [];
  for (const id of COUNTRIES) countries.push({ id, module: await import(`./countries/${id}.js`) });
  const layers = await import("./layers.js");
  const cities = await import("./cities.js");
  return { countries, layers, cities };
}

export async function build({ srcDir, out, force = false, log = console.log }) {
  const started = Date.now();
  const mods = await loadModules();
  const inputs = [
    ...mods.countries.flatMap((c) => c.module.inputs),
    ...mods.layers.inputs,
    ...mods.cities.inputs,
  ];
  const rawFile = path.join(out, "raw.json");
  const stampFile = path.join(out, "raw.stamp");
  const stamp = computeStamp(srcDir, inputs, [HERE, path.join(ROOT, "src/geo/codec.js")]);
  if (!force && fs.existsSync(rawFile) && readStamp(stampFile) === stamp) {
    // Newer tool files that do not change the stamp (comments aside, that is
    // none) would make make(1) call again each time; the touch settles it.
    const now = new Date();
    fs.utimesSync(rawFile, now, now);
    log("geodata: up to date");
    return { upToDate: true };
  }
  const missing = [...new Set(inputs)].filter((rel) => !fs.existsSync(sourcePath(srcDir, rel)));
  if (missing.length) throw new SourceError(sourcePath(srcDir, missing[0]), `file is missing${missing.length > 1 ? ` (also missing: ${missing.slice(1).join(", ")})` : ""}`);

  const { buildCountryUnits } = await import("./country-units.js");
  const { assemble } = await import("./assemble.js");
  const report = [`Geodata build ${new Date().toISOString()} from ${srcDir}`];
  const timings = [];
  const facts = {};
  const byCountry = {};
  for (const { id, module } of mods.countries) {
    const t0 = Date.now();
    log(`country ${id}: loading`);
    const loaded = await module.load(srcDir, log);
    report.push(...loaded.report);
    Object.assign(facts, loaded.facts);
    const built = await buildCountryUnits(loaded.features, { log, tolerance: module.simplifyTolerance });
    if (built.lost.length) report.push(`${id}: codes whose rings all collapsed, left out: ${built.lost.join(", ")}`);
    byCountry[module.letter] = { id, ...built };
    timings.push(`${id} ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  }
  let t0 = Date.now();
  const layers = await mods.layers.buildLayers(srcDir, log);
  report.push(...layers.report);
  const cities = mods.cities.buildCities(srcDir, log);
  report.push(...cities.report);
  timings.push(`layers and cities ${((Date.now() - t0) / 1000).toFixed(1)} s`);

  t0 = Date.now();
  const { text, figures } = assemble({ byCountry, layers: layers.layers, cities: cities.cities, order: DISTRICT_ORDER, report });
  timings.push(`assemble ${((Date.now() - t0) / 1000).toFixed(1)} s`);

  fs.mkdirSync(out, { recursive: true });
  const tmp = path.join(out, `raw.json.tmp-${process.pid}`);
  fs.writeFileSync(tmp, text);
  try {
    const { verifyRaw } = await import("./verify.js");
    const result = await verifyRaw(text, { srcDir, facts, countries: COUNTRIES });
    if (!result.ok) throw new Error(`the new geodata set fails validation:\n  ${result.errors.slice(0, 30).join("\n  ")}`);
    report.push("Validated: ok", result.summary);
    fs.renameSync(tmp, rawFile);
  } finally {
    fs.rmSync(tmp, { force: true });
  }
  timings.push(`total ${((Date.now() - started) / 1000).toFixed(1)} s`);
  report.push(...figures, `Timings: ${timings.join(", ")}`);
  fs.writeFileSync(path.join(out, "report.txt"), report.join("\n") + "\n");
  fs.writeFileSync(path.join(out, "report.json"), JSON.stringify({ ...facts, figures }, null, 1) + "\n");
  fs.writeFileSync(stampFile, stamp + "\n");
  log(figures.join("\n"));
  log(`Timings: ${timings.join(", ")}`);
  return { upToDate: false, figures };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const srcDir = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(ROOT, "../shared/geodata"));
  try {
    const opts = parseArgs(process.argv.slice(2));
    await build({ srcDir, ...opts });
  } catch (err) {
    console.error(err instanceof SourceError ? `geodata: bad source ${err.message}` : `geodata: ${err.stack ?? err}`);
    process.exitCode = 1;
  }
}
