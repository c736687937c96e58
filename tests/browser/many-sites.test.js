// Many sites on the whole map: a drag moves a picture of their symbols and
// labels, which lie fixed in map coordinates; afterwards the picture stands
// until every label is back, the symbols, labels and tooltips are as they
// were, in their order, and a click on a symbol still picks its site.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startSuite, checkClean } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const N = 1500;

// A wait whose failure names what it waited for.
const waitFor = (page, what, fn, arg, timeout) =>
  page.waitForFunction(fn, arg, { timeout }).catch((e) => {
    throw new Error(`waited ${timeout} ms for ${what}: ${e.message}`);
  });

// A state with N sites over Germany in three groups, applied whole.
function placeSites(n) {
  const st = zelvoStudioBridge.capture().state;
  st.gruppen = ["circle", "square", "pin"].map((symbol, i) => ({ id: i + 1, name: `Gruppe ${i + 1}`, symbol, farbe: ["#3d9be9", "#e9823d", "#4fb360"][i], groesse: 7, sichtbar: true }));
  st.orte = [];
  for (let i = 0; i < n; i++) st.orte.push({ id: i + 1, g: (i % 3) + 1, plz: "", name: `Ort ${i + 1}`, lon: 6.5 + ((i * 7.31) % 8), lat: 47.6 + ((i * 3.17) % 6.8), radius: null });
  applyState(st);
}

// The sites as the map draws them: symbol ids and places, tooltips, labels.
const drawnSites = (page) =>
  page.evaluate(() => {
    const syms = [...document.querySelectorAll("#map .soSyms > g")];
    return {
      syms: syms.map((g) => `${g.firstElementChild.getAttribute("data-id")}@${g.getAttribute("transform")}`),
      tips: syms.map((g) => g.querySelector("title").textContent),
      labels: [...document.querySelectorAll("#map .soLbls text")].map((t) => `${t.textContent}@${t.getAttribute("x")},${t.getAttribute("y")}`),
      order: [...document.querySelector("#map .sites").children].map((c) => c.getAttribute("class")),
    };
  });

test("a drag over many sites moves their picture; afterwards symbols, labels and tooltips are back and a click picks a site", async () => {
  const page = await suite.open();
  await page.evaluate(placeSites, N);
  const before = await drawnSites(page);
  assert.equal(before.syms.length, N);
  assert.equal(before.labels.length, N);
  await waitFor(page, "the picture of the sites", () => document.querySelector("#map image.site-raster[data-ready]"), null, 60000);

  // In the page: a drag; during it, what stands in for the sites and where.
  const drag = () => page.evaluate(async (n) => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const svg = document.getElementById("map");
    const r = svg.getBoundingClientRect();
    const at = (type, x, buttons) =>
      svg.dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 1, isPrimary: true, clientX: r.left + x, clientY: r.top + 300, button: 0, buttons }));
    const img = svg.querySelector("image.site-raster");
    const place = () => ["x", "y", "width", "height"].map((a) => img.getAttribute(a)).join(" ");
    const placeBefore = place();
    const vb0 = svg.getAttribute("viewBox");
    at("pointerdown", 300, 1);
    for (let i = 1; i <= 6; i++) {
      at("pointermove", 300 + 15 * i, 1);
      await frame();
    }
    const seen = {
      shown: getComputedStyle(img).display !== "none",
      samePlace: place() === placeBefore,
      moved: svg.getAttribute("viewBox") !== vb0,
    };
    at("pointerup", 390, 0);
    // Frame by frame until the picture has gone (each frame waits for the
    // page; the count is the limit): no frame shows neither the picture
    // nor every label.
    const labels = () => svg.querySelectorAll(".soLbls text").length;
    seen.gaps = 0;
    let frames = 0;
    while (getComputedStyle(img).display !== "none" && frames++ < 600) {
      await frame();
      if (getComputedStyle(img).display === "none" && labels() !== n) seen.gaps++;
    }
    seen.shownAfter = getComputedStyle(img).display !== "none";
    return seen;
  }, N);
  // The first drags try each way of taking the sites out of painting
  // (render/drag-way.js): after each the drawing is back as it was.
  for (let i = 0; i < 3; i++) {
    if (i > 0) await waitFor(page, "the picture of the sites", () => document.querySelector("#map image.site-raster[data-ready]"), null, 60000);
    assert.deepEqual(await drag(), { shown: true, samePlace: true, moved: true, gaps: 0, shownAfter: false }, `drag ${i + 1}`);
    assert.deepEqual(await drawnSites(page), before, `after drag ${i + 1}: the same symbols, tooltips and labels in the same order`);
  }

  // A click on a symbol picks its site in the list.
  const id = await page.evaluate(() => {
    const svg = document.getElementById("map");
    const box = svg.getBoundingClientRect();
    const sym = [...svg.querySelectorAll(".soSym")].find((s) => {
      const b = s.querySelector("path").getBoundingClientRect();
      const x = b.left + b.width / 2, y = b.top + b.height / 2;
      return x > box.left + 40 && x < box.right - 40 && y > box.top + 40 && y < box.bottom - 40 && document.elementFromPoint(x, y)?.closest(".soSym") === s;
    });
    const b = sym.querySelector("path").getBoundingClientRect();
    document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2).dispatchEvent(new MouseEvent("click", { bubbles: true, clientX: b.left + b.width / 2, clientY: b.top + b.height / 2 }));
    return sym.getAttribute("data-id");
  });
  await waitFor(page, `site ${id} current in the list`, (id) => document.querySelector("#soListe .gitem.cur")?.getAttribute("data-id") === id, id, 5000);
  await checkClean(page);
  await page.closeAll();
});

test("sites changed while their labels come back after a drag: the map shows the new ones only", async () => {
  const page = await suite.open();
  await page.evaluate(placeSites, N);
  await waitFor(page, "the picture of the sites", () => document.querySelector("#map image.site-raster[data-ready]"), null, 60000);
  // A drag, and in the task of its release a state with only the first 30
  // sites, renamed: the labels of the others were out of the document and
  // must not come back.
  await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const svg = document.getElementById("map");
    const r = svg.getBoundingClientRect();
    const at = (type, x, buttons) =>
      svg.dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 1, isPrimary: true, clientX: r.left + x, clientY: r.top + 300, button: 0, buttons }));
    at("pointerdown", 300, 1);
    for (let i = 1; i <= 4; i++) {
      at("pointermove", 300 + 15 * i, 1);
      await frame();
    }
    at("pointerup", 360, 0);
    const st = zelvoStudioBridge.capture().state;
    st.orte = st.orte.slice(0, 30).map((s) => ({ ...s, name: `Neu ${s.id}` }));
    applyState(st);
  });
  await waitFor(page, "the picture gone", () => getComputedStyle(document.querySelector("#map image.site-raster")).display === "none", null, 30000);
  const labels = await page.evaluate(() => [...document.querySelectorAll("#map .soLbls text")].map((t) => t.textContent));
  assert.deepEqual(labels, Array.from({ length: 30 }, (_, i) => `Neu ${i + 1}`));
  assert.equal(await page.evaluate(() => document.querySelectorAll("#map .soSym").length), 30);
  await checkClean(page);
  await page.closeAll();
});
