// What a page build reads, whether its output is still newer than all of it,
// and the geodata it starts from, shared by the builder page and the viewer.
import { readFileSync, writeFileSync, existsSync, statSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { checkRaw } from "./check-raw.js";

/** Every file below `dir` except tests, depth first. */
export function filesUnder(dir) {
  const out = [];
  if (!existsSync(dir)) return out;
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) out.push(...filesUnder(p));
    else if (!e.name.endsWith(".test.js")) out.push(p);
  }
  return out;
}

// The list of inputs is kept in a stamp file beside the output (outside a
// folder that is served whole), so that a removed or added file also counts
// as a change, not only a newer one.
export function isUpToDate(output, stamp, inputs) {
  if (!existsSync(output)) return false;
  if (!existsSync(stamp) || readFileSync(stamp, "utf8") !== inputs.join("\n")) return false;
  const built = statSync(output).mtimeMs;
  return inputs.every((f) => statSync(f).mtimeMs <= built);
}

export function recordInputs(stamp, inputs) {
  writeFileSync(stamp, inputs.join("\n"));
}

/** The geodata text, or a stop through `fail` when it is missing or unusable. */
export function readGeodata(rawPath, fail) {
  if (!existsSync(rawPath)) fail(`geodata file missing: ${rawPath} (run make geodata, or set ZELVO_RAW)`);
  const rawText = readFileSync(rawPath, "utf8");
  const problems = checkRaw(rawText);
  if (problems.length) fail(`${rawPath} is not a usable geodata set:\n  ${problems.join("\n  ")}`);
  return rawText;
}
