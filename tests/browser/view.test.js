// View and tools: zoom, pan, fit and resize move the viewBox alone; exactly
// one tool button is active at any time.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// The map's drawing apart from the view: the map's own attributes, and per
// group its attributes and contents. Besides the viewBox a zoom may only
// rescale the widths that keep lines at their screen size (stroke-width of a
// group, font-size of the city names), never anything inside a group but
// the detail of the unit and territory outlines, which follows the settled
// zoom (detail.test.js checks their geometry): their path data is left out.
// The picture that stands in for the paths during a gesture is no part of
// the drawing; it is made anew for each settled view.
const ZOOM_SCALED = new Set(["stroke-width", "font-size"]);
const drawing = (page) =>
  page.evaluate((scaled) => {
    const svg = document.getElementById("map");
    const attrsOf = (el, skip) => [...el.attributes].filter((a) => !skip(a.name) && !(a.name === "class" && !a.value)).map((a) => `${a.name}=${a.value}`).join(" ");
    const attrs = attrsOf(svg, (n) => n === "viewBox");
    const inner = [...svg.children]
      .filter((g) => !g.classList.contains("gesture-raster"))
      .map((g) => {
        const outlines = g.classList.contains("units") || g.classList.contains("terr");
        const h = outlines ? g.innerHTML.replace(/ d="[^"]*"/g, "") : g.innerHTML;
        return `<${g.tagName} ${attrsOf(g, (n) => scaled.includes(n))}>${h.length}:${h.slice(0, 1000)}${h.slice(-1000)}`;
      })
      .join("\n");
    return { inner, attrs };
  }, [...ZOOM_SCALED]);
const viewBox = (page) => page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));

async function mapCentre(page) {
  const box = await page.locator("#map").boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
}

test("zoom, pan, fit and resize change the viewBox and nothing else of the map", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    const sel = document.getElementById("selBasis");
    sel.value = "plz5";
    sel.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const before = await drawing(page);
  const marker = await page.evaluate(() => {
    // Path elements must survive as the same nodes.
    window.__firstPath = document.querySelector("#map path[data-k]");
    return window.__firstPath.getAttribute("d").length;
  });
  const { x, y } = await mapCentre(page);
  const steps = [
    ["zin", () => page.click("#zin")],
    ["zout", () => page.click("#zout")],
    ["wheel in", async () => { await page.mouse.move(x, y); await page.mouse.wheel(0, -400); }],
    ["wheel out", async () => { await page.mouse.move(x, y); await page.mouse.wheel(0, 300); }],
    ["pan drag", async () => { await page.mouse.move(x, y); await page.mouse.down(); await page.mouse.move(x + 60, y + 30, { steps: 5 }); await page.mouse.up(); }],
    // The studio shows its own button for it; the engine's stays in the page.
    ["tbFit", () => page.evaluate(() => document.getElementById("tbFit").click())],
    ["zoomToPlz", () => page.evaluate(() => zelvoStudioBridge.zoomToPlz([zelvoStudioBridge.units()[0].key]))],
    ["fitView", () => page.evaluate(() => fitView())],
    ["resize", () => page.setViewportSize({ width: 1000, height: 700 })],
  ];
  let last = await viewBox(page);
  for (const [name, act] of steps) {
    await act();
    // Wheel and resize events arrive on their own time.
    const changed = await page
      .waitForFunction((last) => document.getElementById("map").getAttribute("viewBox") !== last, last, { timeout: 5000 })
      .then(() => true, () => false);
    assert.ok(changed, `${name} changes the view`);
    // Once the gesture is over, the paths are shown again.
    await page.waitForFunction(() => !document.querySelector("#map > g[transform], #map > g[display]"));
    const vb = await viewBox(page);
    last = vb;
    const now = await drawing(page);
    assert.equal(now.inner, before.inner, `${name} leaves the drawing alone`);
    assert.equal(now.attrs, before.attrs, `${name} leaves the map's attributes alone`);
    assert.equal(await page.evaluate(() => window.__firstPath.isConnected), true, `${name} keeps the path nodes`);
  }
  assert.ok(marker > 0);
  // A pan drag ends with no selection change and no panning class.
  assert.equal(await page.textContent("#selCount"), "0");
  assert.equal(await page.evaluate(() => document.getElementById("map").classList.contains("panning")), false);
  await checkClean(page);
});

test("the viewBox keeps the map's aspect; fit shows every drawn unit", async () => {
  const page = await suite.open();
  const r = await page.evaluate(() => {
    const svg = document.getElementById("map");
    const [x, y, w, h] = svg.getAttribute("viewBox").split(" ").map(Number);
    const rect = svg.getBoundingClientRect();
    const g = svg.querySelector(".units").getBBox();
    return { aspect: w / h, el: rect.width / rect.height, inside: g.x >= x && g.y >= y && g.x + g.width <= x + w && g.y + g.height <= y + h };
  });
  assert.ok(Math.abs(r.aspect - r.el) < 0.01, JSON.stringify(r));
  assert.ok(r.inside);
  const before = await viewBox(page);
  await page.evaluate(() => zelvoStudioBridge.zoomToPlz([]));
  await page.evaluate(() => zelvoStudioBridge.zoomToPlz(["X00000"]));
  assert.equal(await viewBox(page), before, "zoomToPlz with nothing known leaves the view");
  await checkClean(page);
});

// Borders are drawn lineW screen pixels wide at every zoom: the units group
// carries the width in map units and follows each zoom; a pan leaves it.
test("unit borders keep the line width of lineW on the screen while zooming", async () => {
  const page = await suite.open();
  const onScreen = () =>
    page.evaluate(() => {
      const svg = document.getElementById("map");
      const w = Number(svg.querySelector(".units").getAttribute("stroke-width"));
      const vbw = Number(svg.getAttribute("viewBox").split(" ")[2]);
      return { px: (w * svg.getBoundingClientRect().width) / vbw, width: w };
    });
  const near = (got, want, what) => assert.ok(Math.abs(got.px - want) < 0.01 * want + 0.002, `${what}: ${JSON.stringify(got)}, want ${want} px`);
  const setLineW = (v) =>
    page.evaluate((v) => {
      const el = document.getElementById("lineW");
      el.value = v;
      el.dispatchEvent(new Event("input", { bubbles: true }));
    }, v);
  near(await onScreen(), 0.8, "start");
  const widths = new Set();
  // [action, line width in px afterwards]
  const cases = [
    [() => page.click("#zin"), 0.8],
    [() => page.click("#zin"), 0.8],
    [() => setLineW("2"), 2],
    [() => page.click("#zout"), 2],
    [() => page.evaluate(() => zelvoStudioBridge.zoomToPlz([zelvoStudioBridge.units()[3].key])), 2],
    [() => setLineW("0.5"), 0.5],
    [() => page.evaluate(() => fitView()), 0.5],
  ];
  for (const [i, [act, px]] of cases.entries()) {
    await act();
    const got = await onScreen();
    near(got, px, `step ${i}`);
    widths.add(got.width);
  }
  assert.ok(widths.size >= 4, "the width in map units follows the zoom");
  const { x, y } = await mapCentre(page);
  const before = (await onScreen()).width;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 80, y + 40, { steps: 4 });
  await page.mouse.up();
  assert.equal((await onScreen()).width, before, "a pan keeps the width");
  const noScaling = await page.evaluate(() => getComputedStyle(document.querySelector("#map .units > path")).vectorEffect);
  assert.equal(noScaling, "none", "unit paths do not need a non-scaling stroke");
  await checkClean(page);
});

// Moves that arrive within one frame add up to one write of the view; a
// release before the frame still applies every move.
test("a pan writes the viewBox once per frame and loses no pointer move", async () => {
  const page = await suite.open();
  const r = await page.evaluate(async () => {
    const svg = document.getElementById("map");
    const rect = svg.getBoundingClientRect();
    const frame = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
    const box = () => svg.getAttribute("viewBox").split(" ").map(Number);
    const send = (type, x, buttons) =>
      svg.dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 1, isPrimary: true, clientX: rect.left + x, clientY: rect.top + 300, button: 0, buttons }));
    let writes = 0;
    new MutationObserver((list) => (writes += list.length)).observe(svg, { attributeFilter: ["viewBox"] });
    const perPx = box()[2] / rect.width;
    const start = box();
    send("pointerdown", 300, 1);
    for (let i = 1; i <= 6; i++) send("pointermove", 300 + 10 * i, 1);
    await frame();
    const afterFrame = { writes, dx: (start[0] - box()[0]) / perPx };
    send("pointermove", 400, 1);
    send("pointermove", 430, 1);
    send("pointerup", 430, 0);
    const atRelease = (start[0] - box()[0]) / perPx;
    await frame();
    return { afterFrame, atRelease, writes, end: (start[0] - box()[0]) / perPx };
  });
  assert.equal(r.afterFrame.writes, 1, "six moves in one frame: one write");
  assert.ok(Math.abs(r.afterFrame.dx - 60) < 0.5, `the frame's write holds all six moves: ${r.afterFrame.dx}`);
  assert.ok(Math.abs(r.atRelease - 130) < 0.5, `the release applies the moves still pending: ${r.atRelease}`);
  assert.equal(r.writes, 2, "and nothing is written after the release");
  assert.ok(Math.abs(r.end - 130) < 0.5);
  await checkClean(page);
});

const TOOLS = ["btnToolPan", "btnToolSelect", "btnToolRect", "btnSoKlick"];
const toolState = (page) =>
  page.evaluate((ids) => ({
    active: ids.filter((id) => document.getElementById(id).classList.contains("active")),
    map: [...document.getElementById("map").classList].filter((c) => c.startsWith("tool-")).sort(),
  }), TOOLS);

test("exactly one tool is active, and the map carries its class", async () => {
  const page = await suite.open();
  // btnSoKlick sits in a closed panel: clicked as a script does.
  const click = (id) => page.evaluate((id) => document.getElementById(id).click(), id);
  assert.deepEqual(await toolState(page), { active: ["btnToolPan"], map: [] }, "start");
  // [action, active button, map classes]
  const cases = [
    [() => click("btnToolSelect"), "btnToolSelect", ["tool-select"]],
    [() => click("btnToolRect"), "btnToolRect", ["tool-rect"]],
    [() => click("btnSoKlick"), "btnSoKlick", ["tool-standort"]],
    [() => click("btnSoKlick"), "btnToolRect", ["tool-rect"]], // disarming goes back
    [() => click("btnSoKlick"), "btnSoKlick", ["tool-standort"]],
    [() => click("btnToolPan"), "btnToolPan", []],
    [() => page.evaluate(() => setTool("select")), "btnToolSelect", ["tool-select"]],
    [() => page.evaluate(() => setTool("no-such-tool")), "btnToolSelect", ["tool-select"]],
    [() => page.evaluate(() => setTool("pan")), "btnToolPan", []],
    [() => click("btnToolPan"), "btnToolPan", []],
  ];
  for (const [act, button, map] of cases) {
    await act();
    assert.deepEqual(await toolState(page), { active: [button], map }, button);
  }
  await checkClean(page);
});

test("a replaced global setTool or fitView is the one the page's buttons call", async () => {
  const page = await suite.open();
  const calls = await page.evaluate(() => {
    const seen = [];
    const { setTool: s, fitView: f } = window;
    window.setTool = (n) => { seen.push("setTool " + n); s(n); };
    window.fitView = () => { seen.push("fitView"); f(); };
    document.getElementById("btnToolRect").click();
    document.getElementById("tbFit").click();
    return seen;
  });
  assert.deepEqual(calls, ["setTool rect", "fitView"]);
  await checkClean(page);
});
