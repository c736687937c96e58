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
import { Worker } from "node:worker_threads";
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

// One country in its own worker thread; a source error keeps its kind, so
// the command line reports it as a bad source.
function buildCountry(id, srcDir, log, workers) {
  const started = Date.now();
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./country-worker.js", import.meta.url), { workerData: { id, srcDir } });
    workers.push(worker);
    let done = false;
    worker.on("message", (m) => {
      if (m.log) log(m.log);
      else if (m.result) { done = true; resolve({ ...m.result, seconds: (Date.now() - started) / 1000 }); }
      else if (m.error) {
        done = true;
        const err = m.error.name === "SourceError" ? new SourceError(m.error.file, "") : new Error(m.error.message);
        err.message = m.error.message;
        if (m.error.name !== "SourceError") err.stack = m.error.stack;
        reject(err);
      }
    });
    worker.on("error", (err) => { done = true; reject(err); });
    worker.on("exit", (code) => { if (!done) reject(new Error(`country ${id}: worker ended with status ${code}`)); });
  });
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
  // The lock file pins mapshaper and the other libraries whose output the
  // set is; make already rebuilds when it changes, and the stamp must not
  // then answer "up to date".
  const lock = path.join(ROOT, "package-lock.json");
  const tools = [HERE, path.join(ROOT, "src/geo/codec.js"), ...(fs.existsSync(lock) ? [lock] : [])];
  const stamp = computeStamp(srcDir, inputs, tools);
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

  const { assemble } = await import("./assemble.js");
  const report = [`Geodata build ${new Date().toISOString()} from ${srcDir}`];
  const timings = [];
  const facts = {};
  const byCountry = {};
  // Countries build side by side in worker threads; layers and cities meanwhile here.
  // The first failure ends the build at once: the other workers are stopped.
  const workers = [];
  const countryRuns = mods.countries.map(({ id, module }) => buildCountry(id, srcDir, log, workers).then((r) => ({ id, module, ...r })));
  let t0 = Date.now();
  const layersRun = mods.layers.buildLayers(srcDir, log);
  let sideSeconds = 0;
  const citiesRun = layersRun.then(() => {
    const cities = mods.cities.buildCities(srcDir, log);
    sideSeconds = (Date.now() - t0) / 1000;
    return cities;
  });
  let settled;
  try {
    settled = await Promise.all([...countryRuns, layersRun, citiesRun].map((p) => p.then((value) => ({ value }))));
  } finally {
    await Promise.all(workers.map((w) => w.terminate()));
  }
  for (const { id, module, built, report: lines, facts: more, seconds } of settled.slice(0, countryRuns.length).map((s) => s.value)) {
    report.push(...lines);
    Object.assign(facts, more);
    if (built.lost.length) report.push(`${id}: codes whose rings all collapsed, left out: ${built.lost.join(", ")}`);
    byCountry[module.letter] = { id, ...built };
    timings.push(`${id} ${seconds.toFixed(1)} s`);
  }
  const layers = settled[countryRuns.length].value;
  const cities = settled[countryRuns.length + 1].value;
  report.push(...layers.report, ...cities.report);
  timings.push(`layers and cities ${sideSeconds.toFixed(1)} s (beside the countries)`);

  t0 = Date.now();
  const { text, figures } = assemble({ byCountry, layers: layers.layers, cities: cities.cities, order: DISTRICT_ORDER, report });
  timings.push(`assemble ${((Date.now() - t0) / 1000).toFixed(1)} s`);

  fs.mkdirSync(out, { recursive: true });
  const tmp = path.join(out, `raw.json.tmp-${process.pid}`);
  fs.writeFileSync(tmp, text);
  try {
    const { verifyRaw } = await import("./verify.js");
    const result = await verifyRaw(text, { srcDir, facts });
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
