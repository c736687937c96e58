// The studio's tool bar: its buttons, the tools they switch in the engine,
// the tool keys, and undo and redo through the history.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitForFrames } from "./harness.js";
import { clickId } from "./actions.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const ENGINE_TOOLS = ["btnToolPan", "btnToolSelect", "btnToolRect", "btnSoKlick"];
const MAP_CLASSES = ["tool-select", "tool-rect", "tool-standort", "tool-lasso"];

// What the page shows of the tools: the pressed bar buttons, the engine's
// active tool buttons and the map's tool classes.
const toolState = (page) =>
  page.evaluate(({ engine, classes }) => {
    const map = document.getElementById("map");
    return {
      pressed: [...document.querySelectorAll("#studioTools button[aria-pressed=true]")].map((b) => b.id),
      active: engine.filter((id) => document.getElementById(id).classList.contains("active")),
      map: classes.filter((c) => map.classList.contains(c)),
    };
  }, { engine: ENGINE_TOOLS, classes: MAP_CLASSES });

const WANT = {
  pan: { pressed: ["studio-tool-pan"], active: ["btnToolPan"], map: [] },
  select: { pressed: ["studio-tool-select"], active: ["btnToolSelect"], map: ["tool-select"] },
  rect: { pressed: ["studio-tool-rect"], active: ["btnToolRect"], map: ["tool-rect"] },
  site: { pressed: ["studio-tool-site"], active: ["btnSoKlick"], map: ["tool-standort"] },
  lasso: { pressed: ["studio-tool-lasso"], active: ["btnToolPan"], map: ["tool-lasso"] },
};

// Mutation observers deliver after the engine's synchronous update, in
// microtasks that have run by the next frame.

test("the bar: caption, five tools with titles, icons and texts, then undo and redo", async () => {
  const page = await suite.open();
  const bar = await page.evaluate(() =>
    [...document.getElementById("studioTools").children].map((b) => ({
      tag: b.localName, id: b.id, cls: b.className, type: b.getAttribute("type"), title: b.title, aria: b.getAttribute("aria-label"),
      kids: [...b.children].map((c) => (c.matches("svg.sicon") ? "icon" : c.localName + ":" + c.textContent)),
      text: b.textContent,
    })));
  const tool = (id, text, key) => ({ tag: "button", id: "studio-tool-" + id, cls: "", type: "button", title: `${text} (${key})`, aria: null, kids: ["icon", "span:" + text], text });
  const history = (id, label) => ({ tag: "button", id, cls: "", type: "button", title: label, aria: label, kids: ["icon"], text: "" });
  assert.deepEqual(bar, [
    { tag: "span", id: "", cls: "studio-tool-label", type: null, title: "", aria: null, kids: [], text: "Werkzeuge" },
    tool("pan", "Hand", "H"),
    tool("select", "Auswahl", "V"),
    tool("rect", "Rechteck", "R"),
    tool("lasso", "Lasso", "L"),
    tool("site", "Standort", "S"),
    history("studio-undo", "Rückgängig (Strg+Z)"),
    history("studio-redo", "Wiederholen (Strg+Y)"),
  ]);
  // The icons are the set's own drawings for each tool.
  const icons = await page.evaluate(() => [...document.querySelectorAll("#studioTools button > svg")].map((s) => s.innerHTML));
  const own = await page.evaluate(() => {
    const draw = (id) => document.querySelector(`#studio-${id} svg`)?.innerHTML;
    return { select: draw("auswahl"), pin: draw("standorte") };
  });
  assert.equal(icons[1], own.select, "Auswahl shows the rail's select icon");
  assert.equal(icons[4], own.pin, "Standort shows the rail's pin icon");
  assert.equal(new Set(icons).size, icons.length, "every button has its own icon");
  assert.deepEqual(await toolState(page), WANT.pan, "the engine starts in its pan tool");
  await checkClean(page);
});

test("each tool button switches the engine's tool; bar and engine agree, the lasso included", async () => {
  const page = await suite.open();
  for (const id of ["select", "rect", "site", "pan", "lasso", "rect", "lasso", "site", "lasso"]) {
    await page.click("#studio-tool-" + id);
    await waitForFrames(page);
    assert.deepEqual(await toolState(page), WANT[id], `after ${id}`);
  }
  // The lasso tool flips the lasso: a second click switches it off, and the engine stays in its pan tool.
  await page.click("#studio-tool-lasso");
  await waitForFrames(page);
  assert.deepEqual(await toolState(page), WANT.pan);

  // The engine's own buttons leave the lasso on.
  await page.click("#studio-tool-lasso");
  await clickId(page, "btnToolSelect");
  await waitForFrames(page);
  assert.deepEqual(await toolState(page), { pressed: ["studio-tool-lasso"], active: ["btnToolSelect"], map: ["tool-select", "tool-lasso"] });
  // Placing a site from its own panel: the bar follows the classes inside "Auswahl".
  await page.click("#studio-tool-lasso");
  await clickId(page, "btnSoKlick");
  await waitForFrames(page);
  assert.deepEqual(await toolState(page), WANT.site);
  await clickId(page, "btnSoKlick");
  await waitForFrames(page);
  assert.deepEqual(await toolState(page), WANT.select, "ending the placement puts the tool before it back");
  await checkClean(page);
});

test("the tool keys: L lasso on, H V R S lasso off and their tool, not while typing", async () => {
  const page = await suite.open();
  await page.evaluate(() => document.activeElement?.blur());
  for (const [key, want] of [["l", "lasso"], ["v", "select"], ["l", "lasso"], ["r", "rect"], ["l", "lasso"], ["s", "site"], ["h", "pan"], ["L", "lasso"], ["H", "pan"]]) {
    await page.keyboard.press(key);
    await waitForFrames(page);
    assert.deepEqual(await toolState(page), WANT[want], `after ${key}`);
  }
  // L with Alt or Ctrl, or typed into a field, is no shortcut.
  for (const key of ["Alt+l", "Control+l"]) {
    await page.keyboard.press(key);
    await waitForFrames(page);
    assert.deepEqual(await toolState(page), WANT.pan, key);
  }
  // The name field of the selection bar, shown for the moment.
  await page.evaluate(() => (document.getElementById("studioSelection").hidden = false));
  await page.focus("#studioAreaName");
  await page.keyboard.press("l");
  await waitForFrames(page);
  assert.deepEqual(await toolState(page), WANT.pan, "typed into the name field");
  await checkClean(page);
});

test("undo and redo follow the history's change event and step through it", async () => {
  const page = await suite.open();
  const buttons = () => page.evaluate(() => ["studio-undo", "studio-redo"].map((id) => document.getElementById(id).disabled));
  const selection = () => page.textContent("#selCount");
  assert.deepEqual(await buttons(), [true, true], "nothing to undo at load");
  const keys = await page.evaluate(() => zelvoStudioBridge.units().slice(0, 3).map((u) => u.key));
  await page.evaluate((keys) => zelvoStudioBridge.selectKeys(keys, "replace"), keys);
  // The history records a step 80 ms after the change and then tells the bar.
  await page.waitForFunction(() => !document.getElementById("studio-undo").disabled);
  assert.deepEqual(await buttons(), [false, true]);
  assert.equal(await selection(), "3");

  await page.click("#studio-undo");
  assert.equal(await selection(), "0");
  assert.deepEqual(await buttons(), [true, false]);
  await page.click("#studio-redo");
  assert.equal(await selection(), "3");
  assert.deepEqual(await buttons(), [false, true]);

  // The buttons read the history anew on each event, whatever sent it.
  await page.evaluate(() => {
    const real = window.zelvoStudioHistory;
    window.__realHistory = real;
    window.zelvoStudioHistory = { canUndo: () => false, canRedo: () => true, undo() {}, redo() {} };
    window.dispatchEvent(new Event("zelvo-history-change"));
  });
  assert.deepEqual(await buttons(), [true, false]);
  // Without the history both stay disabled and a click does nothing.
  await page.evaluate(() => {
    delete window.zelvoStudioHistory;
    window.dispatchEvent(new Event("zelvo-history-change"));
  });
  assert.deepEqual(await buttons(), [true, true]);
  await page.evaluate(() => {
    for (const id of ["studio-undo", "studio-redo"]) {
      const b = document.getElementById(id);
      b.disabled = false;
      b.click();
    }
  });
  assert.equal(await selection(), "3");
  await checkClean(page);
});
