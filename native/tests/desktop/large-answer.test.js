// A large pipeline answer reaches the page whole and unchanged while the
// window stays light: a 200 MB answer raises the process tree's memory by
// less than three times its size, and texts of every kind of character
// survive the trip, also where the host cuts them into pieces. The figures
// (main loop and memory) are in bench/host/pipeline-answer.bench.js.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { start, waitFor, SLOW_ANSWER_MS } from "./harness.js";
import { programWithPipeline } from "./stand-ins.js";
import { answerFile, treeMemory } from "../../../bench/host/pipeline-answer.js";

const MB = 1e6;

// FNV-1a over the UTF-16 units of a text, the same in the page and here, so
// the page's text is compared without carrying it back whole.
const fnv = (t) => {
  let h = 0x811c9dc5;
  for (let i = 0; i < t.length; i++) h = Math.imul(h ^ t.charCodeAt(i), 0x01000193) >>> 0;
  return h;
};

/** A program whose pipeline answers with `file`; `run()` imports once and gives what the page got. */
async function withAnswer(file, body) {
  const stand = programWithPipeline({ script: `cat > /dev/null\nexec cat '${file}'` });
  const app = await start({ program: stand.program });
  const run = async (inspect) => {
    // The answer before stays held, as the engine holds what it imported:
    // dropped, it would be collected during the next import and hide part
    // of that import's rise.
    await app.eval(`window.__kept = window.__answer; window.__answer = undefined; window.__done = false;
      zelvoHost.invoke("import_via_pipeline", {}).then((v) => (window.__answer = v), (e) => (window.__answer = { failed: String(e) }))
        .finally(() => (window.__done = true));
      return true;`);
    await app.oneDialog("open_file", "the open dialog");
    await app.answer({ path: file });
    await waitFor(() => app.eval("return window.__done"), "the answer in the page", 180000, 100);
    return app.eval(`const a = window.__answer; return typeof a !== "string" ? a : (${inspect})(a);`, SLOW_ANSWER_MS);
  };
  try {
    return await body(app, run);
  } finally {
    await app.close();
    stand.remove();
  }
}

test("texts of every kind arrive unchanged, whatever the pieces they travel in", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-answer-"));
  try {
    // A byte-order mark, umlauts, a dash, a character beyond the basic plane
    // (four bytes in UTF-8, two units in the page), quotes, backslashes and
    // controls, repeated across several megabytes so that pieces end
    // everywhere in them.
    const unit = '\uFEFF{"ä":"Müller – Straße 🗺️ \\"x\\" \\\\ \t\n"}\u0001';
    const text = unit.repeat(Math.ceil((9 * MB) / Buffer.byteLength(unit))) + "Ende";
    const file = path.join(dir, "answer.txt");
    fs.writeFileSync(file, text);
    await withAnswer(file, async (app, run) => {
      const got = await run(`(a) => [a.length, (${fnv.toString()})(a)]`);
      assert.deepEqual(got, [text.length, fnv(text)], "the page's text is the program's answer, character for character");
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("a 200 MB answer raises the process tree's memory by less than three times its size", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-answer-"));
  try {
    // With a dash in every row, which makes every piece a string of two
    // bytes per character in the page: the larger of the two kinds.
    const bytes = 200 * MB;
    const file = answerFile(dir, bytes, "wide");
    const text = fs.readFileSync(file, "utf8");
    const probe = (at) => text.slice(at, at + 64);
    const marks = [0, 1 << 20, (1 << 20) + 1, Math.floor(text.length / 2), text.length - 64];
    await withAnswer(file, async (app, run) => {
      // A first import, so that the page's first-use costs are in the level before.
      await run("(a) => a.length");
      const before = treeMemory(app.child.pid).pss;
      let peak = before;
      let sampling = true;
      const sampler = (async () => {
        while (sampling) {
          peak = Math.max(peak, treeMemory(app.child.pid).pss);
          await new Promise((r) => setImmediate(r));
        }
      })();
      const got = await run(`(a) => [a.length, ${JSON.stringify(marks)}.map((at) => a.slice(at, at + 64))]`).finally(async () => {
        sampling = false;
        await sampler;
      });
      assert.deepEqual(got, [text.length, marks.map(probe)]);
      const rise = (peak - before) / MB;
      console.log(`# 200 MB answer: the process tree's memory rose by ${Math.round(rise)} MB at its peak`);
      assert.ok(rise < 3 * (bytes / MB), `the memory rose by ${Math.round(rise)} MB`);
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
