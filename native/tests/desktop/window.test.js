// The window `main` as the user gets it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { start, waitFor, sleep, screenshot, root } from "./harness.js";

let app;
before(async () => (app = await start()));
after(async () => app && (await app.close()));

const sized = (w, h) => async () => {
  const s = await app.window();
  return s.width === w && s.height === h && s;
};

test("the window opens with its title, icon and a 1440 by 920 content area", async () => {
  const w = await waitFor(sized(1440, 920), "the start size");
  assert.equal(w.title, "Zelvo Builder");
  assert.equal(w.hasIcon, true);
  assert.equal(w.decorated, true);
  assert.equal(w.resizable, true);
  assert.equal(w.uri, "zelvo://localhost/index.html");
  assert.deepEqual(await app.eval("return [innerWidth, innerHeight]"), [1440, 920]);
  // The window manager learns the minimum from the window's size hints.
  const hints = execFileSync("xprop", ["-id", String(w.xid), "WM_NORMAL_HINTS"]).toString();
  assert.match(hints, /minimum size: 1100 by 700/);
});

test("the content area grows freely but never below 1100 by 700", async () => {
  const { xid } = await app.window();
  const cases = [
    // [asked width, asked height, width, height]
    [1200, 800, 1200, 800],
    [800, 500, 1100, 700],
    [1000, 900, 1100, 900],
    [1300, 300, 1300, 700],
    [1600, 1000, 1600, 1000],
  ];
  for (const [aw, ah, w, h] of cases) {
    await app.request({ op: "resize", width: aw, height: ah });
    await waitFor(sized(w, h), `${aw}x${ah} to give ${w}x${h}`);
  }
  // Resized from outside, as a window manager would on a border drag.
  execFileSync("xdotool", ["windowsize", String(xid), "600", "400"]);
  await waitFor(sized(1100, 700), "an outside resize to stop at the minimum");
  await app.request({ op: "resize", width: 1440, height: 920 });
  await waitFor(sized(1440, 920), "the start size again");
});

test("the page does not zoom as a whole", async () => {
  const { xid, width } = await app.window();
  // The page learns a new window size a little after the window has it.
  await waitFor(async () => (await app.eval("return innerWidth")) === width, "the page at the window's width");
  const viewBefore = await app.eval("return [innerWidth, devicePixelRatio, visualViewport.scale]");
  // Asked directly, as a zoom shortcut would.
  const asked = await app.request({ op: "zoom", level: 2 });
  assert.equal(asked.zoom, 1);
  // Ctrl with plus and minus, and Ctrl with the wheel.
  const xdotool = (...args) => execFileSync("xdotool", args, { stdio: ["ignore", "ignore", "ignore"] });
  xdotool("windowfocus", "--sync", String(xid));
  xdotool("mousemove", "--window", String(xid), "700", "400");
  for (const key of ["ctrl+plus", "ctrl+minus", "ctrl+equal", "ctrl+KP_Add"]) xdotool("key", key);
  xdotool("keydown", "ctrl", "click", "4", "click", "4", "click", "5", "keyup", "ctrl");
  // A fixed wait on purpose: the keys and the wheel must change nothing, and
  // nothing marks the moment a zoom would have come.
  await sleep(300);
  assert.equal((await app.window()).zoom, 1);
  assert.deepEqual(await app.eval("return [innerWidth, devicePixelRatio, visualViewport.scale]"), viewBefore);
});

test("navigation stays on the app origin", async () => {
  await app.eval(`
    window.__opened = window.open("https://example.com/", "_blank");
    const a = document.createElement("a");
    a.href = "https://example.com/"; a.target = "_blank"; document.body.append(a); a.click(); a.remove();`);
  assert.equal(await app.eval("return window.__opened"), null);
  await app.eval(`setTimeout(() => { location.href = "https://example.com/"; }, 0)`);
  // A fixed wait on purpose: the navigation must not happen, and a refused
  // one leaves nothing to wait for.
  await sleep(500);
  const w = await app.window();
  assert.equal(w.uri, "zelvo://localhost/index.html");
  assert.equal(await app.eval("return typeof zelvoHost.invoke"), "function");
});

test("a screenshot of the window shows the page", async () => {
  const { xid } = await app.window();
  const file = path.join(root, "build/native-test/desktop-window.png");
  // After the navigation test the X server may hand out an unpainted frame
  // for a moment; a blank window that stays blank is the fault.
  let spread = 0;
  await waitFor(() => (spread = screenshot(xid, file)) > 0.01, `a painted window (pixel spread ${spread}, ${file})`, 10000, 250).catch(() => {});
  assert.ok(spread > 0.01, `the window looks blank (pixel spread ${spread}, ${file})`);
});
