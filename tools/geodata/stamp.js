// The rebuild stamp: a hash over the sizes and modification times of the
// source files and the content of the tool's own sources (this folder and the
// shared codec). An unchanged stamp with an existing output means nothing to
// do, which keeps `make geodata` instant.
import fs from "node:fs";
import path from "node:path";
import crypto from "node:crypto";

function sourcesOf(dir) {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) { if (entry.name !== "test" && entry.name !== "node_modules") out.push(...sourcesOf(p)); }
    // Tests and benchmarks do not shape the output.
    else if (entry.name.endsWith(".js") && !/\.(test|bench)\.js$/.test(entry.name)) out.push(p);
  }
  return out.sort();
}

export function computeStamp(srcDir, inputs, toolDirs) {
  const h = crypto.createHash("sha256");
  for (const rel of [...new Set(inputs)].sort()) {
    const p = path.join(srcDir, rel);
    let st = null;
    try { st = fs.statSync(p); } catch { /* a missing file changes the stamp too */ }
    h.update(`${rel}\0${st ? `${st.size}:${st.mtimeMs}` : "missing"}\n`);
  }
  for (const dir of toolDirs) {
    const files = fs.statSync(dir).isDirectory() ? sourcesOf(dir) : [dir];
    for (const file of files) h.update(`${path.basename(file)}\0`).update(fs.readFileSync(file)).update("\n");
  }
  return h.digest("hex");
}

export function readStamp(file) {
  try { return fs.readFileSync(file, "utf8").trim(); } catch { return null; }
}
