// Checks a built geodata set against every rule its readers rely on, and
// measures it. The build calls validateRaw() on its temporary file before
// putting it in place; `make geodata` runs the command line on the result:
//
//   node tools/geodata/validate.js FILE [--source DIR] [--report FILE] [--all]
//
// --source DIR   compare the German sums with the municipality directory there
// --report FILE  the build's report naming unmatched municipalities
//                (default: report.json or report.txt beside FILE)
// --all          print every fault, not the first ones of each rule
// Exits 1 when a rule fails.

import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { checkStoredForm } from "./validate/stored-form.js";
import { checkHeader, checkDistrictOrder, checkStatesUsed } from "./validate/tables.js";
import { checkUnits } from "./validate/units.js";
import { checkTopology } from "./validate/topology.js";
import { checkLayers, checkCities } from "./validate/layers.js";
import { checkSourceTotals } from "./validate/source-totals.js";

// options: maxOutlineRings { D, A, C }, sourceDir, report (object) or
// reportFile, maxPerRule (faults kept per rule; Infinity for all).
export function validateRaw(text, options = {}) {
  const maxPerRule = options.maxPerRule ?? 25;
  const byRule = new Map();
  const fault = (rule, message) => {
    if (!byRule.has(rule)) byRule.set(rule, { shown: [], total: 0 });
    const entry = byRule.get(rule);
    entry.total++;
    if (entry.shown.length < maxPerRule) entry.shown.push(`${rule}: ${message}`);
  };
  const notes = [];
  const note = (message) => notes.push(message);
  const figures = { characters: text.length, bytes: new TextEncoder().encode(text).length };
  const done = () => {
    const errors = [];
    for (const [rule, { shown, total }] of byRule) {
      errors.push(...shown);
      if (total > shown.length) errors.push(`${rule}: ${total - shown.length} more faults of this rule`);
    }
    return { ok: errors.length === 0, errors, notes, figures };
  };

  let raw;
  try {
    raw = JSON.parse(text);
  } catch (error) {
    fault("JSON", `not valid JSON: ${error.message}`);
    return done();
  }
  if (!raw || typeof raw !== "object" || Array.isArray(raw)) {
    fault("JSON", "the text is not one JSON object");
    return done();
  }
  checkStoredForm(text, fault);
  if (!checkHeader(raw, fault)) return done();
  const { indexed, sound, states, readable } = checkUnits(raw, fault, figures);
  if (readable) {
    checkDistrictOrder(raw, indexed, fault);
    checkStatesUsed(states, fault);
    const unusual = figures.unusualCarriers;
    if (unusual.length > 0) {
      const some = unusual.slice(0, 10).join(", ") + (unusual.length > 10 ? ", ..." : "");
      note(`${unusual.length} German units have inhabitants without area or area without inhabitants: ${some}`);
    }
    // Austrian and Swiss areas are the units' own: most must agree with their
    // size on the ground, or the build mixed up units or rings.
    for (const letter of ["A", "C"]) {
      const c = figures.units[letter];
      if (c && c.units && c.areaAgrees < 0.8 * c.units) {
        note(`${letter}: only ${c.areaAgrees} of ${c.units} units have an area within 2 % of their size on the ground`);
      }
    }
    checkTopology(sound, options, fault, figures);
  }
  checkLayers(raw, fault, figures);
  checkCities(raw, fault, figures);

  let geometryChars = 0;
  for (const c of Object.values(figures.units)) geometryChars += c.chars;
  for (const l of Object.values(figures.layers)) geometryChars += l.chars;
  figures.geometryCharacters = geometryChars;

  if (options.sourceDir) {
    const germany = figures.units.D ?? { inhabitants: 0, area10: 0, carriers: 0 };
    checkSourceTotals(germany, options, fault, note, figures);
  }
  return done();
}

const COUNTRY = { D: "Germany", A: "Austria", C: "Switzerland+Liechtenstein" };
const num = (n) => n.toLocaleString("en-US");

export function formatFigures(figures, bl = []) {
  const lines = [];
  lines.push(`characters ${num(figures.characters)} (${num(figures.bytes)} bytes UTF-8), geometry ${num(figures.geometryCharacters ?? 0)}`);
  for (const [letter, c] of Object.entries(figures.units ?? {})) {
    const outline = figures.outline?.[letter];
    lines.push(
      `${COUNTRY[letter]}: ${num(c.units)} units, ${num(c.rings)} rings, ${num(c.points)} points, ${num(c.chars)} characters; ` +
        `${letter === "D" ? `${num(c.carriers)} carriers, ` : ""}inhabitants ${num(c.inhabitants)}, area ${num(c.area10 / 10)} km²; ` +
        `label outside its rings: ${c.labelOutside}` +
        (letter === "D" ? "" : `; area within 2 % of the size on the ground: ${c.areaAgrees}`),
    );
    if (outline) {
      lines.push(`  outline: ${outline.rings} rings, largest ${num(outline.largest)}, smallest ${outline.smallest.map(num).join(", ")} (square map units)`);
    }
  }
  if (figures.stateOutline) {
    lines.push("outline rings per state (smallest ring in square map units):");
    for (const [s, { rings, smallest }] of Object.entries(figures.stateOutline)) {
      lines.push(`  ${s} ${bl[s] ?? "?"}: ${rings}${rings > 1 ? `, smallest ${num(smallest)}` : ""}`);
    }
  }
  if (figures.enclaves) lines.push(`enclave rings written twice: ${figures.enclaves.length}${figures.enclaves.length ? ` (${figures.enclaves.slice(0, 8).join("; ")})` : ""}`);
  for (const [name, l] of Object.entries(figures.layers ?? {})) lines.push(`${name}: ${num(l.count)} strings, ${num(l.points)} points`);
  if (figures.cities) lines.push(`cities: ${figures.cities.count} rows, first ${figures.cities.first.join(", ")}`);
  if (figures.source) {
    const s = figures.source;
    lines.push(
      `directory: ${num(s.municipalities)} municipalities, ${num(s.unmatched)} unmatched; expected ${num(s.expectedInhabitants)} inhabitants, ${num(s.expectedArea)} km²`,
    );
  }
  return lines.join("\n");
}

function main(argv) {
  const args = { file: null, sourceDir: null, reportFile: null, all: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === "--source") args.sourceDir = argv[++i];
    else if (a === "--report") args.reportFile = argv[++i];
    else if (a === "--all") args.all = true;
    else if (!args.file && !a.startsWith("--")) args.file = a;
    else {
      console.error(`unknown argument ${a}`);
      return 2;
    }
  }
  if (!args.file) {
    console.error("usage: node tools/geodata/validate.js FILE [--source DIR] [--report FILE] [--all]");
    return 2;
  }
  const text = fs.readFileSync(args.file, "utf8");
  const beside = ["report.json", "report.txt"].map((name) => path.join(path.dirname(args.file), name));
  const reportFile = args.reportFile ?? beside.find((f) => fs.existsSync(f));
  const result = validateRaw(text, {
    sourceDir: args.sourceDir,
    reportFile,
    maxPerRule: args.all ? Infinity : 25,
  });
  let bl = [];
  try {
    bl = JSON.parse(text).bl ?? [];
  } catch {
    // the parse fault is among the errors already
  }
  console.log(formatFigures(result.figures, bl));
  for (const n of result.notes) console.log(`note: ${n}`);
  for (const e of result.errors) console.log(`error: ${e}`);
  console.log(result.ok ? `${args.file}: valid` : `${args.file}: ${result.errors.length} errors`);
  return result.ok ? 0 : 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
