// Copies of the program in a folder of their own beside a stand-in for the
// pipeline program, and what the tests ask of the processes they leave.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { testProgram } from "./harness.js";

/**
 * A copy of the test program whose `pipeline` is the shell script `script`
 * (or a program file given as `pipelineFile`); `remove()` deletes it all.
 */
export function programWithPipeline({ script, pipelineFile } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-stand-in-"));
  // Two levels down, so the build tree's relative candidate stays inside it.
  const bin = path.join(dir, "a", "b");
  fs.mkdirSync(bin, { recursive: true });
  const program = path.join(bin, "zelvo-builder");
  fs.copyFileSync(testProgram, program);
  fs.chmodSync(program, 0o755);
  const pipeline = path.join(bin, "pipeline");
  if (script !== undefined) fs.writeFileSync(pipeline, `#!/bin/sh\n${script}\n`, { mode: 0o755 });
  if (pipelineFile) {
    fs.copyFileSync(pipelineFile, pipeline);
    fs.chmodSync(pipeline, 0o755);
  }
  return { dir, program, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

/** True while `pid` is a process that has not ended (a zombie has ended). */
export function running(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    // The state follows the command name in brackets, which may hold blanks.
    return stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3) !== "Z";
  } catch {
    return false;
  }
}

/** Starts import_via_pipeline in the page; the answer lands in window.__pipelineCall. */
export const startPipelineImport = (app) =>
  app.eval(`
    window.__pipelineCall = undefined;
    zelvoHost.invoke("import_via_pipeline", {}).then(
      (value) => (window.__pipelineCall = { ok: true, length: value === null ? -1 : value.length }),
      (error) => (window.__pipelineCall = { ok: false, error }));
    return true;`);
