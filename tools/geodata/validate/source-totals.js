// Compares the German carrier sums with the municipality directory the
// build read: every municipality it matched must be counted exactly once, so
// the set's sums equal the directory's totals less the municipalities the
// build's report lists as unmatched.

import fs from "node:fs";
import path from "node:path";

// Splits one CSV line with double-quoted fields.
export function csvFields(line) {
  const out = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quoted) {
      if (c === '"' && line[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") {
      out.push(field);
      field = "";
    } else field += c;
  }
  out.push(field);
  return out;
}

// Municipalities of the directory: Map ars -> { inhabitants, area100 }.
export function readMunicipalities(csvText) {
  const lines = csvText.split(/\r?\n/).filter((l) => l.length);
  const head = csvFields(lines[0]);
  const col = (name) => head.indexOf(name);
  const [kind, ars, area, people] = ["satzart", "ars", "flaeche_km2", "einwohner"].map(col);
  const result = new Map();
  for (const line of lines.slice(1)) {
    const f = csvFields(line);
    if (f[kind] !== "60") continue;
    result.set(f[ars], { inhabitants: Number(f[people] || 0), area100: Math.round(Number(f[area] || 0) * 100) });
  }
  return result;
}

// The official key of a municipality, from its regional key (ARS): state,
// region and district, then the municipality's own three digits.
export const agsOf = (ars) => ars.slice(0, 5) + ars.slice(9);

// The build's text report names the municipalities it could not place on
// one line: "Germany municipalities without a unit: 01234567 Name; ...".
export function unmatchedFromText(text) {
  const keys = new Set();
  const line = text.split(/\r?\n/).find((l) => l.startsWith("Germany municipalities without a unit:"));
  if (!line) return null;
  for (const item of line.slice(line.indexOf(":") + 1).split(";")) {
    const m = /^\s*([0-9]{8}|[0-9]{12})\b/.exec(item);
    if (m) keys.add(m[1]);
  }
  return keys;
}

// A report given as an object may name unmatched municipalities in several
// shapes; any 8- or 12-digit key in a list under a name with "unmatched"
// counts.
export function unmatchedKeys(report) {
  const keys = new Set();
  const visit = (value, underUnmatched) => {
    if (typeof value === "string") {
      if (underUnmatched && /^([0-9]{8}|[0-9]{12})$/.test(value)) keys.add(value);
    } else if (Array.isArray(value)) {
      for (const v of value) visit(v, underUnmatched);
    } else if (value && typeof value === "object") {
      for (const [k, v] of Object.entries(value)) visit(v, underUnmatched || /unmatched/i.test(k) || (underUnmatched && /ars/i.test(k)));
    }
  };
  visit(report, false);
  return keys;
}

// germany: { inhabitants, area10, carriers }. Adds faults or notes.
export function checkSourceTotals(germany, options, fault, note, figures) {
  const file = path.join(options.sourceDir, "de", "gemeindeverzeichnis-2021.csv");
  if (!fs.existsSync(file)) {
    fault("source totals", `${file} not found`);
    return;
  }
  const municipalities = readMunicipalities(fs.readFileSync(file, "utf8"));
  let unmatched = options.report ? unmatchedKeys(options.report) : null;
  if (!unmatched && options.reportFile && fs.existsSync(options.reportFile)) {
    const text = fs.readFileSync(options.reportFile, "utf8");
    unmatched = options.reportFile.endsWith(".json") ? unmatchedKeys(JSON.parse(text)) : unmatchedFromText(text);
  }
  const report = Boolean(unmatched);
  unmatched ??= new Set();
  let inhabitants = 0;
  let area100 = 0;
  let all = 0;
  for (const [ars, m] of municipalities) {
    all += m.inhabitants;
    if (unmatched.has(ars) || unmatched.has(agsOf(ars))) continue;
    inhabitants += m.inhabitants;
    area100 += m.area100;
  }
  figures.source = {
    municipalities: municipalities.size,
    unmatched: unmatched.size,
    expectedInhabitants: inhabitants,
    expectedArea: area100 / 100,
    allInhabitants: all,
  };
  if (!report) {
    note(`no build report: the set holds ${germany.inhabitants} of the directory's ${all} inhabitants (${((100 * germany.inhabitants) / all).toFixed(2)} %)`);
    return;
  }
  if (germany.inhabitants !== inhabitants) {
    fault("source totals", `German inhabitants sum to ${germany.inhabitants}, the matched municipalities to ${inhabitants}`);
  }
  // Each carrier rounds its sum to a tenth: allow half a tenth per carrier.
  const slack = 5 * germany.carriers;
  if (Math.abs(germany.area10 * 10 - area100) > slack) {
    fault("source totals", `German areas sum to ${germany.area10 / 10} km², the matched municipalities to ${area100 / 100} km²`);
  }
}
