// Colour modes on the page: single colours, the value gradient and value
// classes paint the unit paths from the map state; the legends and the
// class rows follow. Expected colours and bounds are worked out here by the
// test's own code (OKLab from its published matrices), apart from the
// engine's modules.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitForAutosave } from "./harness.js";
import { clickId, setField, chooseMode } from "./actions.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// ---- the test's own colour arithmetic ----
const hex = (c) => [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16));
const lin = (c) => ((c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
const gam = (v) => 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * v ** (1 / 2.4) - 0.055);
function toLab(c) {
  const [r, g, b] = hex(c).map(lin);
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return [0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s, 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s, 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s];
}
function fromLab([L, A, B]) {
  const l = (L + 0.3963377774 * A + 0.2158037573 * B) ** 3;
  const m = (L - 0.1055613458 * A - 0.0638541728 * B) ** 3;
  const s = (L - 0.0894841775 * A - 1.291485548 * B) ** 3;
  return [4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s, -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s, -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s].map((v) => Math.max(0, Math.min(255, Math.round(gam(v)))));
}
const mix = (a, b, t) => {
  const [p, q] = [toLab(a), toLab(b)];
  return fromLab(p.map((v, i) => v + (q[i] - v) * t));
};
/** Colours equal to within one step per channel (rounding of the two sides). */
function sameColour(actual, expectedRgb, what) {
  assert.match(actual ?? "", /^#[0-9a-f]{6}$/, `${what}: ${actual}`);
  const a = hex(actual);
  assert.ok(a.every((v, i) => Math.abs(v - expectedRgb[i]) <= 1), `${what}: ${actual} vs rgb(${expectedRgb})`);
}

const fills = (page) => page.evaluate(() => Object.fromEntries([...document.querySelectorAll("#map path[data-k]")].map((p) => [p.getAttribute("data-k"), p.getAttribute("fill")])));
const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);

/**
 * Values on most units of the current base map (every seventh goes
 * without), one territory of three units with a value of its own; the
 * state goes in through applyState, as a loaded project would.
 */
async function withValues(page) {
  return page.evaluate(() => {
    const units = zelvoStudioBridge.units();
    const s = zelvoStudioBridge.capture().state;
    const t = units.slice(0, 3);
    s.gebiete = [{ id: 1, name: "Gebiet <i>A</i>", plzs: t.flatMap((u) => zelvoStudioBridge.unitPlzs(u.key)), farbe: "#123456", wert: 250, beschreibung: "" }];
    s.flaechen = {};
    const values = {};
    units.slice(3).forEach((u, i) => {
      if (i % 7 === 6) return;
      const w = ((i * 37) % 101) - 20 + (i % 3) * 0.25;
      s.flaechen[u.key] = w;
      values[u.key] = w;
    });
    values["G:1"] = 250;
    applyState(s);
    return values;
  });
}

test("single colours: swatches, fill the selection, fill all, neutral, random", async () => {
  const page = await suite.open();
  const swatches = await page.evaluate(() => [...document.querySelectorAll("#swatches > .sw")].map((s) => s.style.background));
  assert.ok(swatches.length >= 6, `${swatches.length} swatches`);
  assert.ok(swatches.every((b) => /^rgb\(/.test(b)));

  const keys = await page.evaluate(() => zelvoStudioBridge.units().map((u) => u.key));
  // A swatch click with two units selected: the field takes the colour, the units too.
  await page.evaluate((k) => zelvoStudioBridge.selectKeys(k, "replace"), keys.slice(0, 2));
  await page.evaluate(() => document.querySelectorAll("#swatches > .sw")[2].click());
  const swatchColour = await page.evaluate(() => document.querySelectorAll("#swatches > .sw")[2].dataset.colour);
  assert.equal(await page.inputValue("#inpFill"), swatchColour);
  let f = await fills(page);
  assert.equal(f[keys[0]], swatchColour);
  assert.equal(f[keys[1]], swatchColour);
  assert.equal(f[keys[2]], null, "an unselected unit stays neutral");
  let st = await state(page);
  assert.equal(st.flaechen[keys[0]].farbe ?? st.flaechen[keys[0]], swatchColour);
  assert.equal(st.fuellfarbe, swatchColour);

  // "Auswahl färben" with the field's colour, a territory in the selection.
  await page.evaluate((k) => {
    zelvoStudioBridge.selectKeys(k, "replace");
    document.getElementById("btnGebCreate").click();
    zelvoStudioBridge.selectKeys(["G:1", document.querySelector("#map .units path").getAttribute("data-k")], "replace");
  }, keys.slice(5, 7));
  await setField(page, "inpFill", "#aa00cc");
  await clickId(page, "btnFillSel");
  f = await fills(page);
  assert.equal(f["G:1"], "#aa00cc");
  st = await state(page);
  assert.equal(st.gebiete[0].farbe, "#aa00cc");
  assert.equal(await page.evaluate(() => document.querySelector("#gebListe .cdot").style.background), "rgb(170, 0, 204)", "the list row follows");

  // "Alle färben": every unit; the territory keeps its colour.
  await setField(page, "inpFill", "#336699");
  await clickId(page, "btnFillAll");
  f = await fills(page);
  for (const [k, c] of Object.entries(f)) assert.equal(c, k === "G:1" ? "#aa00cc" : "#336699", k);

  // "Farben neutralisieren": units back to neutral, the territory keeps its own.
  await clickId(page, "btnNeutral");
  f = await fills(page);
  for (const [k, c] of Object.entries(f)) assert.equal(c, k === "G:1" ? "#aa00cc" : null, k);

  // "Zufallsfarben": every unit and the territory a colour, as the state holds it.
  await clickId(page, "btnZufall");
  f = await fills(page);
  st = await state(page);
  for (const [k, c] of Object.entries(f)) {
    assert.match(c ?? "", /^#[0-9a-f]{6}$/, k);
    const own = k === "G:1" ? st.gebiete[0].farbe : st.flaechen[k].farbe;
    assert.equal(c, own, k);
  }
  assert.ok(new Set(Object.values(f)).size >= 8, "distinct-looking colours");
  await checkClean(page);
});

test("gradient: automatic ends from the values, manual ends, the legend's texts", async () => {
  const page = await suite.open();
  const values = await withValues(page);
  await chooseMode(page, "verlauf");
  const visible = await page.evaluate(() => ["fmEinzel", "fmVerlauf", "fmCluster", "ovGrad", "ovCluster"].map((id) => !document.getElementById(id).hidden));
  assert.deepEqual(visible, [false, true, false, true, false]);

  const check = async (min, max, label) => {
    const f = await fills(page);
    let n = 0;
    for (const [k, c] of Object.entries(f)) {
      if (!(k in values)) {
        assert.equal(c, null, `${label}: ${k} has no value, stays neutral`);
        continue;
      }
      const t = Math.max(0, Math.min(1, (values[k] - min) / (max - min)));
      sameColour(c, mix("#f2f7fb", "#0b4d8c", t), `${label}: ${k} (${values[k]})`);
      n++;
    }
    assert.ok(n > 50, `${n} units checked`);
  };
  const all = Object.values(values);
  const lo = Math.min(...all);
  let hi = Math.max(...all);
  await check(lo, hi, "auto");
  const de = (n) => n.toLocaleString("de-DE", { maximumFractionDigits: 2 });
  assert.deepEqual(await page.evaluate(() => [document.getElementById("gradMinL").textContent, document.getElementById("gradMaxL").textContent]), [de(lo), de(hi)]);
  assert.match(await page.evaluate(() => document.getElementById("gradBar").style.background), /linear-gradient/);

  // One value beyond the top, entered in the unit dialog: the automatic
  // end moves, and every unit follows, not only the edited one.
  const edited = Object.keys(values).find((k) => !k.startsWith("G:") && values[k] > lo);
  await page.evaluate((key) => {
    openUnitDialog(key);
    document.getElementById("duWert").value = "500,25";
    document.getElementById("duOk").click();
  }, edited);
  values[edited] = 500.25;
  hi = 500.25;
  await check(lo, hi, "after an edit");
  assert.equal(await page.evaluate(() => document.getElementById("gradMaxL").textContent), "500,25");

  // Typed ends with a decimal comma: automatic ends go off.
  await setField(page, "gradMin", "10,5");
  await setField(page, "gradMax", "1.250,5");
  assert.equal(await page.isChecked("#gradAuto"), false);
  let st = await state(page);
  assert.deepEqual([st.verlauf.min, st.verlauf.max, st.verlauf.auto], [10.5, 1250.5, false]);
  await check(10.5, 1250.5, "manual");
  assert.deepEqual(await page.evaluate(() => [document.getElementById("gradMinL").textContent, document.getElementById("gradMaxL").textContent]), ["10,5", "1.250,5"]);

  // Other colours; then auto again.
  await setField(page, "gradC0", "#ffee00");
  await setField(page, "gradC1", "#440088");
  await page.evaluate(() => {
    const a = document.getElementById("gradAuto");
    a.checked = true;
    a.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const f = await fills(page);
  const some = Object.keys(values).filter((k) => k in f).slice(0, 40);
  for (const k of some) sameColour(f[k], mix("#ffee00", "#440088", (values[k] - lo) / (hi - lo)), k);

  // A text that is no number changes nothing and says so.
  await setField(page, "gradMax", "viel");
  st = await state(page);
  assert.equal(st.verlauf.max, 1250.5);
  assert.equal(await page.inputValue("#gradMax"), "1250,5");
  assert.match(await page.textContent("#toast"), /keine Zahl/);
  await checkClean(page);
});

test("bounds read German thousands points, and the texts the fields show read back the same", async () => {
  const page = await suite.open();
  await withValues(page);
  const commit = (selector, text) =>
    page.evaluate(
      ([selector, text]) => {
        const input = document.querySelector(selector);
        if (text !== null) input.value = text;
        input.dispatchEvent(new Event("change", { bubbles: true }));
        return input.value;
      },
      [selector, text],
    );
  await chooseMode(page, "verlauf");
  await commit("#gradMin", "-1.250");
  await commit("#gradMax", "1.500");
  let st = await state(page);
  assert.deepEqual([st.verlauf.min, st.verlauf.max], [-1250, 1500]);
  assert.deepEqual(await page.evaluate(() => [document.getElementById("gradMinL").textContent, document.getElementById("gradMaxL").textContent]), ["-1.250", "1.500"]);
  // A whole state writes the fields anew; what they show commits unchanged.
  await page.evaluate(() => applyState(zelvoStudioBridge.capture().state));
  assert.deepEqual([await page.inputValue("#gradMin"), await page.inputValue("#gradMax")], ["-1250", "1500"]);
  await commit("#gradMin", null);
  await commit("#gradMax", null);
  st = await state(page);
  assert.deepEqual([st.verlauf.min, st.verlauf.max], [-1250, 1500]);

  await chooseMode(page, "cluster");
  const first = "#clRows > .row:nth-child(1) input[type=text]";
  const last = "#clRows > .row:last-child input[type=text]";
  await commit(first, "1.500");
  await commit(last, "1.234.567,5");
  st = await state(page);
  assert.equal(st.klassen.grenzen[0], 1500);
  assert.equal(st.klassen.grenzen.at(-1), 1234567.5);
  // The rows show the bounds grouped, as the legend does.
  assert.deepEqual([await page.inputValue(first), await page.inputValue(last)], ["1.500", "1.234.567,5"]);
  await commit(first, null);
  await commit(last, null);
  st = await state(page);
  assert.equal(st.klassen.grenzen[0], 1500);
  assert.equal(st.klassen.grenzen.at(-1), 1234567.5);
  await checkClean(page);
});

test("classes: equal and quantile bounds, class rows and legend, fills by class", async () => {
  const page = await suite.open();
  const values = await withValues(page);
  const all = Object.values(values).sort((a, b) => a - b);
  await chooseMode(page, "cluster");
  let st = await state(page);
  const [lo, hi] = [all[0], all[all.length - 1]];
  // The first switch to classes without bounds divides the values evenly.
  const five = [1, 2, 3, 4].map((i) => lo + ((hi - lo) * i) / 5).concat(hi);
  st.klassen.grenzen.forEach((b, i) => assert.ok(Math.abs(b - five[i]) < 1e-9, `first bound ${i}: ${b} vs ${five[i]}`));
  await setField(page, "clN", "4");
  await clickId(page, "btnClEqual");
  st = await state(page);
  const equal = [1, 2, 3].map((i) => lo + ((hi - lo) * i) / 4).concat(hi);
  assert.equal(st.klassen.anzahl, 4);
  st.klassen.grenzen.forEach((b, i) => assert.ok(Math.abs(b - equal[i]) < 1e-9, `equal bound ${i}: ${b} vs ${equal[i]}`));

  const classColours = [0, 1, 2, 3].map((i) => mix("#f2f7fb", "#0b4d8c", i / 3));
  const classOf = (v, b) => {
    for (let i = 0; i < b.length - 1; i++) if (v <= b[i]) return i;
    return b.length - 1;
  };
  const checkFills = async (bounds, label) => {
    const f = await fills(page);
    for (const [k, c] of Object.entries(f)) {
      if (!(k in values)) assert.equal(c, null, `${label}: ${k}`);
      else sameColour(c, classColours[classOf(values[k], bounds)], `${label}: ${k} = ${values[k]}`);
    }
  };
  await checkFills(equal, "equal");

  const rows = await page.evaluate(() => [...document.querySelectorAll("#clRows > .row")].map((r) => [r.querySelector("input[type=text]").value, r.querySelector(".cb").value]));
  assert.equal(rows.length, 4);
  rows.forEach(([bound, colour], i) => {
    assert.equal(bound, equal[i].toLocaleString("de-DE", { maximumFractionDigits: 2 }), `row ${i} bound`);
    sameColour(colour, classColours[i], `row ${i} colour`);
  });
  const legend = await page.evaluate(() => [...document.querySelectorAll("#clLegend > .ci")].map((r) => [r.querySelector(".cb")?.style.background, r.textContent.trim()]));
  assert.equal(legend.length, 4);
  legend.forEach(([bg], i) => assert.equal(bg, `rgb(${classColours[i].join(", ")})`));
  assert.equal(legend[0][1], `bis ${equal[0].toLocaleString("de-DE", { maximumFractionDigits: 2 })}`);
  assert.equal(await page.evaluate(() => document.getElementById("ovCluster").hidden), false);
  assert.equal(await page.evaluate(() => document.getElementById("ovGrad").hidden), true);

  // Quantiles: bound i is the value at rank ceil(i·N/4).
  await clickId(page, "btnClQuant");
  st = await state(page);
  const quant = [1, 2, 3, 4].map((i) => all[Math.ceil((i * all.length) / 4) - 1]);
  assert.deepEqual(st.klassen.grenzen, quant);
  await checkFills(quant, "quantile");

  // A bound typed into its row, with a decimal comma.
  await page.evaluate(() => {
    const input = document.querySelector("#clRows > .row:nth-child(1) input[type=text]");
    input.value = "0,5";
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  st = await state(page);
  assert.equal(st.klassen.grenzen[0], 0.5);
  await checkFills([0.5, ...quant.slice(1)], "typed");
  // No number, committed with Enter while the field keeps the focus: the
  // bound stays and the field shows it again.
  const refused = await page.evaluate(() => {
    const input = document.querySelector("#clRows > .row:nth-child(1) input[type=text]");
    input.focus();
    input.value = "viel";
    input.dispatchEvent(new Event("change", { bubbles: true }));
    return [input.value, document.getElementById("toast").classList.contains("err")];
  });
  assert.deepEqual(refused, ["0,5", true]);
  assert.equal((await state(page)).klassen.grenzen[0], 0.5);

  // A class colour of its own, from the row's colour box.
  await page.evaluate(() => {
    const box = document.querySelector("#clRows > .row:nth-child(2) .cb");
    box.value = "#cc2200";
    box.dispatchEvent(new Event("change", { bubbles: true }));
  });
  st = await state(page);
  assert.deepEqual(st.klassen.farben, [null, "#cc2200", null, null]);
  classColours[1] = hex("#cc2200");
  await checkFills([0.5, ...quant.slice(1)], "own colour");
  assert.equal(await page.evaluate(() => document.querySelectorAll("#clLegend .cb")[1].style.background), "rgb(204, 34, 0)");

  // Whole numbers from 2 to 9 only.
  await setField(page, "clN", "12");
  assert.equal(await page.inputValue("#clN"), "9");
  st = await state(page);
  assert.equal(st.klassen.anzahl, 9);
  assert.equal(st.klassen.farben[1], "#cc2200", "a class keeps its colour");
  assert.equal(await page.locator("#clRows > .row").count(), 9);
  await checkClean(page);
});

test("colour settings come back with a restored snapshot and after a reload", async () => {
  const page = await suite.open();
  await withValues(page);
  const snap = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
  await chooseMode(page, "verlauf");
  await setField(page, "gradC1", "#880000");
  const changed = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), snap);
  const back = await page.evaluate(() => ({
    mode: document.querySelector('input[name="fm"]:checked').value,
    hidden: ["fmEinzel", "fmVerlauf", "ovGrad"].map((id) => document.getElementById(id).hidden),
    c1: document.getElementById("gradC1").value,
  }));
  assert.deepEqual(back, { mode: "einzel", hidden: [false, true, true], c1: "#0b4d8c" });
  assert.equal(await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture())), snap);
  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), changed);
  await waitForAutosave(page);
  await page.reload();
  await page.waitForFunction(() => !!window.zelvoStudioBridge);
  const after = await page.evaluate(() => ({ mode: document.querySelector('input[name="fm"]:checked').value, c1: document.getElementById("gradC1").value, grad: !document.getElementById("ovGrad").hidden }));
  assert.deepEqual(after, { mode: "verlauf", c1: "#880000", grad: true });
  await checkClean(page);
});

test("a fresh page applying the state, as the viewer does, shows the same colours, legend and labels", async () => {
  const page = await suite.open();
  await withValues(page);
  await chooseMode(page, "cluster");
  await page.evaluate(() => {
    const s = zelvoStudioBridge.capture().state;
    s.beschriftung = { ...s.beschriftung, gebiet: true, wert: true };
    s.beschriftungPos = { "G:1": [40000, 50000] };
    applyState(s);
  });
  const look = (p) =>
    p.evaluate(() => ({
      fills: [...document.querySelectorAll("#map path[data-k]")].map((e) => [e.getAttribute("data-k"), e.getAttribute("fill")]),
      legend: document.getElementById("clLegend").innerHTML,
      shown: ["ovGrad", "ovCluster"].map((id) => !document.getElementById(id).hidden),
      labels: [...document.querySelectorAll("#map .labels text")].map((t) => [t.getAttribute("data-label"), t.getAttribute("x"), t.getAttribute("y"), t.textContent]),
      style: ["fill", "stroke", "font-size"].map((a) => document.querySelector("#map .labels").getAttribute(a)),
    }));
  const original = await look(page);
  const baked = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture().state));
  assert.ok(original.labels.some(([k, x, y]) => k === "G:1" && x === "40000" && y === "50000"));

  const viewer = await suite.open();
  await viewer.evaluate((text) => {
    document.body.classList.add("viewer");
    window.saveSoon = () => {};
    applyState(JSON.parse(text));
  }, baked);
  assert.deepEqual(await look(viewer), original);
  await checkClean(viewer);
  await checkClean(page);
});
