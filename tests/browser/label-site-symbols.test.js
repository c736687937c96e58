// A value label and a site symbol at the same place: a site placed by its
// postal code stands on the label point of its unit on the finest base
// map, so the unit's value would be drawn under the symbol. The label
// moves aside (or is left out), on the map and in the SVG export.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { tick, setField } from "./actions.js";
import { createPlzLookup } from "../../src/engine/state/lookup.js";
import { setData } from "../../src/engine/state/unit-data.js";
import { validateState } from "../../src/engine/state/validate.js";

const raw = builtRaw();
const lookup = createPlzLookup(raw);
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const KEY = "D10115";

/** The label's and the symbols' screen boxes, and the label's place in map units. */
const boxes = (page) =>
  page.evaluate((key) => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    };
    const t = document.querySelector(`#map .labels text[data-label="${key}"]`);
    return {
      label: t ? { box: box(t), x: Number(t.getAttribute("x")), y: Number(t.getAttribute("y")), text: t.textContent } : null,
      symbols: [...document.querySelectorAll("#map .soSym path")].map(box),
    };
  }, KEY);
const overlaps = (a, b) => a[0] < b[2] && a[2] > b[0] && a[1] < b[3] && a[3] > b[1];

test("a value label at a site's place moves off the symbol, on the map and in the SVG export", async () => {
  // Tall enough that the unit, fitted between the floating panels, leaves
  // room beside the largest symbol.
  const page = await suite.open({ width: 1600, height: 1300 });
  await setField(page, "selBasis", "plz5");
  await page.waitForFunction(() => zelvoStudioBridge.units().length > 10000, null, { timeout: 30000 });
  const s = setData(validateState(await page.evaluate(() => zelvoStudioBridge.capture().state), lookup), KEY, { wert: 123456 });
  await page.evaluate(({ s, key }) => {
    zelvoStudioBridge.restore({ state: s, auswahl: [] });
    zelvoStudioBridge.zoomToPlz([key]);
  }, { s, key: KEY });
  await tick(page, "lblWert");
  await page.waitForFunction((key) => !!document.querySelector(`#map .labels text[data-label="${key}"]`), KEY);
  const alone = await boxes(page);
  assert.deepEqual([alone.label.x, alone.label.y], raw.plz[KEY][5], "without a site: at the unit's label point");

  // [symbol, size]: the pin rises above its site, the others are centred on it.
  const cases = [["circle", 7], ["pin", 12], ["square", 24]];
  for (const [symbol, groesse] of cases) {
    await page.evaluate(({ key, symbol, groesse }) => {
      const s = zelvoStudioBridge.capture().state;
      s.gruppen = [{ id: 1, name: "Filialen", symbol, farbe: "#ff7700", groesse, sichtbar: true }];
      s.orte = [{ id: 1, g: 1, plz: key.slice(1), name: "", lon: null, lat: null, radius: null }];
      applyState(s);
    }, { key: KEY, symbol, groesse });
    await page.waitForFunction(() => document.querySelectorAll("#map .soSym").length === 1);
    const { label, symbols } = await boxes(page);
    assert.equal(symbols.length, 1);
    // Zoomed to the unit, there is room beside the symbol.
    assert.ok(label, `${symbol} ${groesse}: the label moved, not left out`);
    assert.ok(!overlaps(label.box, symbols[0]), `${symbol} ${groesse}: label ${label.box} clear of the symbol ${symbols[0]}`);
    assert.equal(label.text, alone.label.text);
    // The export draws the labels where the map has them.
    const svgLabel = await page.evaluate(async (key) => {
      let file = null;
      const own = globalThis.o;
      globalThis.o = (name, blob) => (file = blob);
      document.getElementById("btnSvg").click();
      globalThis.o = own;
      const doc = new DOMParser().parseFromString(await file.text(), "image/svg+xml");
      const t = doc.querySelector(`text[data-label="${key}"]`);
      return t && [Number(t.getAttribute("x")), Number(t.getAttribute("y"))];
    }, KEY);
    assert.deepEqual(svgLabel, [label.x, label.y], `${symbol}: the export's label where the map has it`);
  }
  // Without the site the label comes back to its point.
  await page.evaluate(() => {
    const s = zelvoStudioBridge.capture().state;
    s.orte = [];
    applyState(s);
  });
  await page.waitForFunction((key) => !!document.querySelector(`#map .labels text[data-label="${key}"]`), KEY);
  const back = await boxes(page);
  assert.deepEqual([back.label.x, back.label.y], raw.plz[KEY][5]);
  await checkClean(page);
});
