// A large pipeline answer on its way to the page: how long the host's main
// loop is blocked at most, and how much the process tree's memory rises
// above its level before the call, beside the goals (250 ms; three times
// the answer's size). A stand-in pipeline program answers with a prepared
// file of map rows; the page keeps the answer as the engine would before
// parsing it. Prints figures; checks nothing. Run under Xvfb
// (make bench-host).
//
//   ZELVO_BENCH_COMPARE_PROGRAM=...  another build side by side
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { start, testProgram } from "../../native/tests/desktop/harness.js";
import { programWithPipeline } from "../../native/tests/desktop/stand-ins.js";
import { answerFile, treeMemory } from "./pipeline-answer.js";

const MB = 1e6;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-answer-bench-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));

// One round trip through the control socket, which the main loop serves.
function ping(socket) {
  return new Promise((resolve, reject) => {
    const c = net.createConnection(socket, () => c.write('{"op":"dialogs"}\n'));
    c.on("data", (d) => {
      if (d.includes(10)) {
        c.end();
        resolve();
      }
    });
    c.on("error", reject);
  });
}

async function figures(program, file, bytes) {
  const stand = programWithPipeline({ script: `cat > /dev/null\nexec cat '${file}'` });
  fs.copyFileSync(program, stand.program);
  const app = await start({ program: stand.program });
  try {
    // The level before: the tree at rest after its start, and after a
    // first import, so that the page's own first-use costs are not counted.
    // The first answer stays held, as the engine holds what it imported:
    // dropped, it would be collected at some moment of the second import
    // and hide part of that import's rise.
    const run = async (measure) => {
      await app.eval(`window.__kept = window.__answer; window.__answer = undefined; window.__done = false; window.__pageGap = 0;
        let last = performance.now();
        const tick = (t) => { window.__pageGap = Math.max(window.__pageGap, t - last); last = t; if (!window.__done) requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
        zelvoHost.invoke("import_via_pipeline", {}).then((v) => { window.__answer = v; window.__done = true; }, (e) => { window.__answer = "failed: " + e; window.__done = true; });
        return true;`);
      await app.oneDialog("open_file", "the open dialog");
      let before = { rss: 0 };
      for (let i = 0; i < 20; i++) {
        const m = treeMemory(app.child.pid);
        if (m.rss > before.rss) before = m;
        await new Promise((r) => setTimeout(r, 25));
      }
      const beforePss = treeMemory(app.child.pid).pss;
      let peak = { rss: 0 };
      let peakPss = 0;
      let sampling = true;
      const sampler = (async () => {
        while (sampling) {
          const m = treeMemory(app.child.pid);
          if (m.rss > peak.rss) peak = m;
          peakPss = Math.max(peakPss, m.pss);
          await new Promise((r) => setTimeout(r, 10));
        }
      })();
      let gap = 0;
      let pinging = true;
      const pinger = (async () => {
        while (pinging) {
          const t = performance.now();
          await ping(app.socket);
          gap = Math.max(gap, performance.now() - t);
          await new Promise((r) => setTimeout(r, 2));
        }
      })();
      const t0 = performance.now();
      await app.answer({ path: file });
      let done = false;
      while (!done) {
        await new Promise((r) => setTimeout(r, 20));
        done = await app.eval("return window.__done");
      }
      const total = performance.now() - t0;
      pinging = false;
      await pinger;
      sampling = false;
      await sampler;
      const [length, pageGap] = await app.eval("return [typeof window.__answer === 'string' ? window.__answer.length : String(window.__answer), window.__pageGap]");
      if (!measure) return null;
      // Which process the rise is in, at the peak.
      const split = Object.entries(peak.byName)
        .map(([name, rss]) => [name, Math.round((rss - (before.byName[name] ?? 0)) / MB)])
        .filter(([, rise]) => rise !== 0)
        .map(([name, rise]) => `${name} ${rise > 0 ? "+" : ""}${rise}`)
        .join(", ");
      return { total, gap, pageGap, length, rise: (peak.rss - before.rss) / MB, risePss: (peakPss - beforePss) / MB, split };
    };
    await run(false);
    return await run(true);
  } finally {
    await app.close();
    stand.remove();
  }
}

const programs = [["as built", testProgram]];
if (process.env.ZELVO_BENCH_COMPARE_PROGRAM) programs.push([`compare: ${process.env.ZELVO_BENCH_COMPARE_PROGRAM}`, process.env.ZELVO_BENCH_COMPARE_PROGRAM]);
console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")} on ${os.cpus().length} cores`);
console.log("pipeline answer through the bridge (host main loop: longest control-socket round trip; memory: process tree's peak above the level before):");
for (const [kind, label] of [["latin1", "umlauts only"], ["wide", "with a dash beyond Latin-1"]]) {
  for (const bytes of [2 * MB, 200 * MB]) {
    const file = answerFile(work, bytes, kind);
    for (const [name, program] of programs) {
      const f = await figures(program, file, bytes);
      console.log(
        `  ${String(bytes / MB).padStart(3)} MB, ${label.padEnd(28)} ${name.padEnd(12)} main loop blocked at most ${Math.round(f.gap)} ms (goal 250), ` +
          `memory +${Math.round(f.rise)} MB RSS / +${Math.round(f.risePss)} MB PSS (goal below ${Math.round((3 * bytes) / MB)}), ` +
          `answer in the page after ${Math.round(f.total)} ms, page's longest frame ${Math.round(f.pageGap)} ms, ${f.length} characters; ` +
          `at the peak: ${f.split} MB RSS`,
      );
    }
    fs.rmSync(file);
  }
}
