// Labels on the page: names, values and descriptions as text at the units'
// label points, a screen-constant size, colour and contour, dragging with
// the position kept in the map state, and the finest base map kept usable.
// Label points are worked out here from the geodata by the test's own code.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw, waitForAutosave } from "./harness.js";
import { setField, tick } from "./actions.js";
import { decodePoints } from "../../src/geo/codec.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// Drawn area of a postal-code unit from its rings.
const areaCache = new Map();
function ringArea(key) {
  if (!areaCache.has(key)) {
    let sum = 0;
    for (const text of raw.plz[key][6]) {
      const pts = decodePoints(text);
      let a = 0;
      for (let i = 0, j = pts.length - 1; i < pts.length; j = i++) a += pts[j][0] * pts[i][1] - pts[i][0] * pts[j][1];
      sum += Math.abs(a) / 2;
    }
    areaCache.set(key, sum);
  }
  return areaCache.get(key);
}
/** The label point of the largest postal-code area among the keys (first in key order on a tie). */
function anchor(plzs) {
  let best = null;
  for (const k of [...plzs].sort()) if (best === null || ringArea(k) > ringArea(best)) best = k;
  return raw.plz[best][5];
}

const labelOf = (page, key) =>
  page.evaluate((key) => {
    const t = document.querySelector(`#map .labels text[data-label="${key}"]`);
    if (!t) return null;
    const r = t.getBoundingClientRect();
    return {
      x: Number(t.getAttribute("x")), y: Number(t.getAttribute("y")), text: t.textContent,
      lines: t.children.length ? [...t.children].map((c) => c.textContent) : [t.textContent],
      foreign: t.querySelectorAll(":not(tspan)").length, screen: { x: r.x + r.width / 2, y: r.y + r.height / 2, h: r.height },
    };
  }, key);
const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);

const NAME = '<b>Nord</b> & "Süd" <img src=x>';
const DESCR = "<i>Beschreibung</i> & mehr";

/** A territory of the three first German units with a value and a description. */
async function withTerritory(page) {
  return page.evaluate(({ NAME, DESCR }) => {
    const units = zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 3);
    const s = zelvoStudioBridge.capture().state;
    const plzs = units.flatMap((u) => zelvoStudioBridge.unitPlzs(u.key));
    s.gebiete = [{ id: 1, name: NAME, plzs, farbe: "#3d9be9", wert: 1234.5, beschreibung: DESCR }];
    applyState(s);
    return plzs;
  }, { NAME, DESCR });
}

test("labels: names, values and descriptions as text at the label points; size, colour, contour", async () => {
  const page = await suite.open();
  const plzs = await withTerritory(page);
  assert.equal(await page.locator("#map .labels text").count(), 0, "no labels by default");

  await tick(page, "lblGebiet");
  let t = await labelOf(page, "G:1");
  assert.equal(t.text, NAME);
  assert.equal(t.foreign, 0);
  assert.deepEqual([t.x, t.y], anchor(plzs), "the territory's label point: its largest postal-code area's");
  await tick(page, "lblWert");
  await tick(page, "lblBeschr");
  t = await labelOf(page, "G:1");
  assert.deepEqual(t.lines, [NAME, "1.234,5", DESCR]);
  assert.equal(await page.locator("#map .labels img, #map .labels b, #map .labels i").count(), 0, "markup stays text");

  // Unit labels stand at their largest postal-code area's label point.
  const units = await page.evaluate(() => {
    const out = {};
    for (const t of document.querySelectorAll("#map .labels text[data-label]")) {
      const k = t.getAttribute("data-label");
      if (!k.startsWith("G:")) out[k] = { x: Number(t.getAttribute("x")), y: Number(t.getAttribute("y")), plzs: zelvoStudioBridge.unitPlzs(k), name: t.textContent };
    }
    return out;
  });
  assert.ok(Object.keys(units).length >= 20, `${Object.keys(units).length} unit labels`);
  for (const [k, u] of Object.entries(units)) assert.deepEqual([u.x, u.y], anchor(u.plzs), k);

  // Size in screen pixels: the group's font size is the size times the
  // view's map units per pixel, on every zoom.
  await setField(page, "lblSize", "16");
  assert.equal(await page.textContent("#lblSizev"), "16");
  const ratio = () =>
    page.evaluate(() => {
      const svg = document.getElementById("map");
      const [, , w, h] = svg.getAttribute("viewBox").split(/[ ,]+/).map(Number);
      const perPx = Math.max(w / svg.clientWidth, h / svg.clientHeight);
      return Number(document.querySelector("#map .labels").getAttribute("font-size")) / perPx;
    });
  assert.ok(Math.abs((await ratio()) - 16) < 0.05, `font size ${await ratio()} px`);
  const h0 = (await labelOf(page, "G:1")).screen.h;
  await page.evaluate(() => document.getElementById("zin").click());
  assert.ok(Math.abs((await ratio()) - 16) < 0.05, "the same after a zoom");
  const t1 = await labelOf(page, "G:1");
  assert.deepEqual([t1.x, t1.y], anchor(plzs), "the label stays at its point");
  assert.ok(Math.abs(t1.screen.h - h0) < 1.5, `screen height ${h0} -> ${t1.screen.h}`);

  // Colour and contour.
  await setField(page, "lblColor", "#112233");
  const look = () => page.evaluate(() => ["fill", "stroke"].map((a) => document.querySelector("#map .labels").getAttribute(a)));
  let [fill, stroke] = await look();
  assert.equal(fill, "#112233");
  assert.ok(stroke && stroke !== "none", "a contour by default");
  await tick(page, "lblHalo", false);
  [fill, stroke] = await look();
  assert.equal(stroke, "none");
  const st = await state(page);
  assert.deepEqual(st.beschriftung, { gebiet: true, wert: true, beschreibung: true, groesse: 16, farbe: "#112233", kontur: false });

  // Off again: no labels.
  for (const id of ["lblGebiet", "lblWert", "lblBeschr"]) await tick(page, id, false);
  assert.equal(await page.locator("#map .labels text").count(), 0);
  await checkClean(page);
});

test("a dragged label keeps its place through capture, restore and reload; reset puts it back", async () => {
  const page = await suite.open();
  const plzs = await withTerritory(page);
  await tick(page, "lblGebiet");
  const before = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
  const viewBox = await page.getAttribute("#map", "viewBox");
  const t = await labelOf(page, "G:1");
  const perPx = await page.evaluate(() => {
    const svg = document.getElementById("map");
    const [, , w, h] = svg.getAttribute("viewBox").split(/[ ,]+/).map(Number);
    return Math.max(w / svg.clientWidth, h / svg.clientHeight);
  });
  await page.mouse.move(t.screen.x, t.screen.y);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(t.screen.x + i * 10, t.screen.y + i * 5);
  await page.mouse.up();
  assert.equal(await page.getAttribute("#map", "viewBox"), viewBox, "the map did not pan");
  let st = await state(page);
  const pos = st.beschriftungPos["G:1"];
  assert.ok(Array.isArray(pos), "the position is in the map state");
  assert.ok(Math.abs(pos[0] - (t.x + 80 * perPx)) <= 2 * perPx && Math.abs(pos[1] - (t.y + 40 * perPx)) <= 2 * perPx, `${pos} vs ${t.x + 80 * perPx},${t.y + 40 * perPx}`);
  let moved = await labelOf(page, "G:1");
  assert.deepEqual([moved.x, moved.y], pos);
  assert.equal(await page.locator("#map path.sel").count(), 0, "the drag selected nothing");

  // Capture and restore: the earlier snapshot has the label at its point, the later one moved.
  const after = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), before);
  assert.deepEqual([(await labelOf(page, "G:1")).x, (await labelOf(page, "G:1")).y], anchor(plzs));
  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), after);
  moved = await labelOf(page, "G:1");
  assert.deepEqual([moved.x, moved.y], pos);
  assert.equal(await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture())), after);

  // Reload: the autosave brings it back.
  await waitForAutosave(page);
  await page.reload();
  await page.waitForFunction(() => !!window.zelvoStudioBridge);
  moved = await labelOf(page, "G:1");
  assert.deepEqual([moved.x, moved.y], pos);
  assert.equal(await page.isChecked("#lblGebiet"), true);

  await page.evaluate(() => document.getElementById("btnLblReset").click());
  st = await state(page);
  assert.deepEqual(st.beschriftungPos, {});
  const back = await labelOf(page, "G:1");
  assert.deepEqual([back.x, back.y], anchor(plzs));
  await checkClean(page);
});

test("the finest base map with every label on: labels inside the view only, placed anew after a zoom", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    const sel = document.getElementById("selBasis");
    sel.value = "plz5";
    sel.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await tick(page, "lblGebiet");
  await tick(page, "lblWert");
  const inView = () =>
    page.evaluate(() => {
      const [x, y, w, h] = document.getElementById("map").getAttribute("viewBox").split(/[ ,]+/).map(Number);
      const all = [...document.querySelectorAll("#map .labels text")];
      const outside = all.filter((t) => {
        const lx = Number(t.getAttribute("x")), ly = Number(t.getAttribute("y"));
        return lx < x - w * 0.06 || lx > x + w * 1.06 || ly < y - h * 0.06 || ly > y + h * 1.06;
      });
      return { count: all.length, outside: outside.length, keys: all.map((t) => t.getAttribute("data-label")) };
    });
  const whole = await inView();
  // On the whole map most postal codes are smaller than their label.
  assert.ok(whole.count <= 1500, `${whole.count} labels on the whole map`);
  const units = await page.evaluate(() => zelvoStudioBridge.units().length);
  assert.ok(whole.count < units / 4, `${whole.count} of ${units} units labelled`);

  await page.evaluate(() => zelvoStudioBridge.zoomToPlz(["D80331", "D80333", "D80335", "D80336"]));
  // Labels are chosen anew once the view has settled, later on a loaded machine.
  await page.waitForFunction((before) => {
    const keys = [...document.querySelectorAll("#map .labels text")].map((t) => t.getAttribute("data-label"));
    return keys.length > 20 && keys.some((k) => !before.includes(k));
  }, whole.keys, { timeout: 10000 });
  const zoomed = await inView();
  assert.equal(zoomed.outside, 0, "only labels in the view");
  assert.ok(zoomed.keys.some((k) => !whole.keys.includes(k)), "labels placed anew for the view");
  assert.ok(zoomed.count > 20, `${zoomed.count} labels in the zoomed view`);
  for (const k of zoomed.keys.slice(0, 30)) assert.equal((await labelOf(page, k)).lines[0], `${k.slice(1)} ${raw.plz[k][0]}`, k);
  await checkClean(page);
});
