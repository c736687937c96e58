// The finest base map in the desktop window under Xvfb: the switch to plz5,
// then the longest gap between animation frames after an edit made there
// (a click that selects one unit, the selection given a colour, a territory
// made of it), beside the same window left alone for as long (the floor),
// and whether the drag after the edits starts under the gesture picture.
// Clicks and the drag are real pointer input through the X server
// (xdotool); frame times come from requestAnimationFrame in the page.
// With ZELVO_BENCH_COMPARE_PROGRAM another build (for instance the one
// before a change) runs the same windows in turn, printed beside it.
// Prints figures; checks nothing. Run under Xvfb:
//   make native-test && ZELVO_TEST_PROGRAM=build/native-test/zelvo-builder \
//     xvfb-run -a -s "-screen 0 1920x1200x24" node bench/host/edits.bench.js
import { execFileSync } from "node:child_process";
import os from "node:os";
import { start, waitFor } from "../../native/tests/desktop/harness.js";
import { SWITCH } from "../page/page-steps.js";

const REPS = Number(process.env.BENCH_REPS || 3);
// How long after an edit its frames are watched: past the picture's settle
// delay (250 ms) and its making in idle time.
const WATCH_MS = 2500;
// An edit's own answer under a heavily loaded machine.
const LONG_MS = 120000;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const load = () => `machine load ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;
const xdotool = (...args) => execFileSync("xdotool", args.map(String), { stdio: ["ignore", "ignore", "ignore"] });

// In the page: a recorder of frame times, started and read by name.
const RECORDER = `
  window.__frames = { times: [], on: true };
  const tick = (t) => { if (!window.__frames.on) return; window.__frames.times.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  return true;`;
const LONGEST = `
  window.__frames.on = false;
  const t = window.__frames.times;
  let longest = 0;
  for (let i = 1; i < t.length; i++) longest = Math.max(longest, t[i] - t[i - 1]);
  return { longest, frames: t.length };`;
const pictureReady = "return !!document.querySelector('#map image.gesture-raster[data-ready]')";

async function watchFrames(app, act) {
  await app.eval(RECORDER);
  const t = Date.now();
  await act();
  await waitFor(async () => Date.now() - t >= WATCH_MS && (await app.eval(pictureReady)), "the gesture picture after the edit", 30000, 100);
  return app.eval(LONGEST);
}

// The window pixel under a client point of the page: the page's own report
// of where the pointer landed gives the web view's place in the window.
async function pointerOffset(app, xid) {
  await app.eval("window.__at = null; document.addEventListener('pointermove', (e) => (window.__at = [e.clientX, e.clientY])); return true");
  xdotool("windowfocus", "--sync", xid);
  xdotool("mousemove", "--window", xid, 300, 300);
  xdotool("mousemove", "--window", xid, 301, 301);
  const at = await waitFor(() => app.eval("return window.__at"), "the pointer's position in the page", 10000);
  return [301 - at[0], 301 - at[1]];
}

async function oneWindow(program) {
  const app = await start({ program });
  try {
    const { xid } = await app.window();
    await app.eval("return true");
    const switched = await app.eval(`return (${SWITCH.toString()})("plz5")`);
    await app.eval("fitView(); return true");
    await waitFor(() => app.eval(pictureReady), "the gesture picture at plz5", 30000, 100);
    const [ox, oy] = await pointerOffset(app, xid);
    // A unit near the map's centre, a little off any border.
    const [cx, cy] = await app.eval(`
      const r = document.getElementById("map").getBoundingClientRect();
      for (let d = 0; d < 200; d += 7) {
        const x = Math.round(r.left + r.width / 2 + d), y = Math.round(r.top + r.height / 2);
        const el = document.elementFromPoint(x, y);
        if (el?.matches?.(".units > path[data-k]")) return [x, y];
      }
      throw new Error("no unit near the map's centre");`);
    // The pointer rests over the unit first: its hover (the tooltip) is no
    // part of what the click costs.
    xdotool("mousemove", "--window", xid, cx + ox, cy + oy);
    await waitFor(() => app.eval("return !document.getElementById('tooltip').hidden"), "the tooltip over the unit", 10000);
    await app.eval("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); return true");
    const click = () => xdotool("click", 1);
    const out = { switched: switched.drawn };
    out.none = await watchFrames(app, async () => {});
    // What the web view itself takes to repaint the map for one path's new
    // fill, with none of the panels, lists and status texts a real edit updates.
    out.onePath = await watchFrames(app, () =>
      app.eval(`document.elementFromPoint(${cx}, ${cy}).setAttribute("fill", "#2e86c1"); return true`),
    );
    out.select = await watchFrames(app, async () => {
      click();
      await waitFor(() => app.eval("return document.querySelectorAll('#map path.sel').length === 1"), "one selected unit", 10000);
    });
    out.colour = await watchFrames(app, () =>
      app.eval("document.getElementById('inpFill').value = '#c0392b'; document.getElementById('btnFillSel').click(); return true", LONG_MS),
    );
    out.territory = await watchFrames(app, () =>
      app.eval("document.getElementById('inpGebName').value = 'Messgebiet'; document.getElementById('btnGebCreate').click(); return true", LONG_MS),
    );
    // The drag after the edits: whether the picture stands in, and its frames.
    await app.eval("window.__raster = false; new MutationObserver(() => { if (document.getElementById('map').hasAttribute('data-raster')) window.__raster = true; }).observe(document.getElementById('map'), { attributes: true, attributeFilter: ['data-raster'] }); return true");
    await app.eval(RECORDER);
    const moves = [];
    for (let i = 1; i <= 30; i++) moves.push("mousemove", "--window", xid, cx + ox + 4 * i, cy + oy + 2 * i, "sleep", 0.016);
    xdotool("mousemove", "--window", xid, cx + ox, cy + oy, "mousedown", 1, ...moves, "mouseup", 1);
    out.drag = { ...(await app.eval(LONGEST)), underPicture: await app.eval("return window.__raster") };
    return out;
  } finally {
    await app.close();
  }
}

const builds = [["as built", undefined]];
if (process.env.ZELVO_BENCH_COMPARE_PROGRAM) builds.push(["compare", process.env.ZELVO_BENCH_COMPARE_PROGRAM]);
const runs = builds.map(() => []);
const loadBefore = load();
// The builds take turns, so that both meet the same load.
for (let rep = 0; rep < REPS; rep++) for (const [i, [, program]] of builds.entries()) runs[i].push(await oneWindow(program));
const cell = (f) => runs.map((r) => `${Math.round(median(r.map(f)))} ms`.padStart(9)).join("  ");
const row = (label, f, goal = "") => console.log(`  ${label.padEnd(50)} ${cell(f)}${goal}`);
console.log(`desktop window at plz5, whole map (medians of ${REPS} windows each; ${loadBefore} before, ${load()} after):`);
console.log(`  ${"".padEnd(50)} ${builds.map(([name]) => name.padStart(9)).join("  ")}`);
if (builds.length > 1) console.log(`  compare: ${builds[1][1]}`);
row("first switch plz2 -> plz5, to the next frame", (r) => r.switched, "   (goal 250)");
console.log(`  longest frame gap within ${WATCH_MS} ms and until the picture is ready again (goal 50 after each edit):`);
row("  no edit (floor)", (r) => r.none.longest);
row("  one path's fill by script (the web view's repaint)", (r) => r.onePath.longest);
row("  click that selects a unit", (r) => r.select.longest);
row("  colour to the selection", (r) => r.colour.longest);
row("  territory of the selection", (r) => r.territory.longest);
row("  the drag after the edits", (r) => r.drag.longest);
console.log(`  the drag after the edits under the picture: ${runs.map((r) => `${r.filter((x) => x.drag.underPicture).length} of ${REPS}`).join(", ")}`);
