// Colour modes and labels on the finest base map (plz5, every unit with a
// value): the repaint of every fill after a switch of the colour mode, and
// the labels with name and value on. "script" is the handler's own work
// up to the return of the change event (fills written), "frame" adds
// style, layout and paint up to the next frame. Prints figures; checks
// nothing.
//   node bench/page/styling.bench.js   (after make page)
import { startSuite } from "../../tests/browser/harness.js";

const REPS = Number(process.env.BENCH_REPS || 5);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const fmt = (a) => `median ${median(a).toFixed(1)} ms (min ${Math.min(...a).toFixed(1)}, max ${Math.max(...a).toFixed(1)})`;

async function timed(page, action) {
  return page.evaluate(async (action) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    await frame();
    const t0 = performance.now();
    if (action.mode) {
      const r = document.querySelector(`input[name="fm"][value="${action.mode}"]`);
      r.checked = true;
      r.dispatchEvent(new Event("change", { bubbles: true }));
    } else if (action.tick) {
      const el = document.getElementById(action.tick);
      el.checked = action.on;
      el.dispatchEvent(new Event("change", { bubbles: true }));
    } else if (action.zoom) {
      zelvoStudioBridge.zoomToPlz(action.zoom);
    }
    const t1 = performance.now();
    await frame();
    return { script: t1 - t0, frame: performance.now() - t0 };
  }, action);
}

const suite = await startSuite();
try {
  const page = await suite.open();
  const units = await page.evaluate(() => {
    const sel = document.getElementById("selBasis");
    sel.value = "plz5";
    sel.dispatchEvent(new Event("change", { bubbles: true }));
    const s = zelvoStudioBridge.capture().state;
    s.flaechen = {};
    zelvoStudioBridge.units().forEach((u, i) => (s.flaechen[u.key] = (i * 7919) % 1000));
    applyState(s);
    return zelvoStudioBridge.units().length;
  });
  console.log(`styling bench: plz5, ${units} units with values, ${REPS} rounds`);
  const rows = {};
  const add = (label, r) => {
    rows[label] ??= { script: [], frame: [] };
    rows[label].script.push(r.script);
    rows[label].frame.push(r.frame);
  };
  for (let i = 0; i < REPS; i++) {
    for (const mode of ["verlauf", "cluster", "einzel"]) add(`switch to ${mode}`, await timed(page, { mode }));
  }
  await timed(page, { mode: "verlauf" });
  for (let i = 0; i < REPS; i++) {
    add("labels name+value on", await timed(page, { tick: "lblGebiet", on: true }));
    await timed(page, { tick: "lblWert", on: true });
    add("labels off", await timed(page, { tick: "lblGebiet", on: false }));
    await timed(page, { tick: "lblWert", on: false });
  }
  await timed(page, { tick: "lblGebiet", on: true });
  for (let i = 0; i < REPS; i++) {
    add("zoom with labels on (font size only)", await timed(page, { zoom: ["D80331", "D80333"] }));
    await page.waitForTimeout(300);
    add("zoom out again", await timed(page, { zoom: ["D10115", "D80331"] }));
    await page.waitForTimeout(300);
  }
  const count = await page.evaluate(() => document.querySelectorAll("#map .labels text").length);
  for (const [label, r] of Object.entries(rows)) console.log(`  ${label.padEnd(38)} script ${fmt(r.script)}; frame ${fmt(r.frame)}`);
  console.log(`  labels drawn after the last zoom: ${count}`);
  await page.closeAll();
} finally {
  await suite.close();
}
