#!/usr/bin/env node
// Runs the validator over a geodata set the way the build does.
//   node tools/geodata/verify.js [FILE]   (default build/geodata/raw.json)
// Exits 1 when a rule fails.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../..");

export async function verifyRaw(text, { srcDir, facts } = {}) {
  const { validateRaw, formatFigures } = await import("./validate.js");
  const result = await validateRaw(text, { sourceDir: srcDir, report: facts });
  let bl = [];
  try { bl = JSON.parse(text).bl ?? []; } catch { /* reported by the validator */ }
  return { ok: result.errors.length === 0, errors: result.errors, notes: result.notes ?? [], summary: formatFigures(result.figures, bl) };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const file = path.resolve(process.argv[2] ?? path.join(ROOT, "build/geodata/raw.json"));
  const srcDir = path.resolve(process.env.ZELVO_GEODATA_DIR || path.join(ROOT, "../shared/geodata"));
  let facts;
  try { facts = JSON.parse(fs.readFileSync(path.join(path.dirname(file), "report.json"), "utf8")); } catch { facts = undefined; }
  const result = await verifyRaw(fs.readFileSync(file, "utf8"), { srcDir, facts });
  console.log(result.summary);
  for (const n of result.notes) console.log(`note: ${n}`);
  for (const e of result.errors) console.log(`error: ${e}`);
  console.log(result.ok ? `${file}: ok` : `${file}: ${result.errors.length} errors`);
  process.exitCode = result.ok ? 0 : 1;
}
