// Selection: gestures, buttons, the three select-by controls and the bridge,
// each against key sets computed from the geodata.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId } from "./actions.js";
import { groups, stats } from "./expect.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

// The units of the default base map (plz2) as the page lists them, checked
// against the geodata's own grouping; then postal key -> unit key.
async function unitTable(page) {
  const list = await page.evaluate(() => zelvoStudioBridge.units().map((u) => [u.key, zelvoStudioBridge.unitPlzs(u.key)]));
  const want = [...groups(raw, "plz2").values()].map((l) => [...l].sort().join()).sort();
  assert.deepEqual(list.map(([, l]) => [...l].sort().join()).sort(), want, "units() and unitPlzs() partition the postal codes as plz2 does");
  const unitOf = new Map();
  for (const [key, plzs] of list) for (const p of plzs) unitOf.set(p, key);
  return { keys: list.map(([k]) => k), plzsOf: new Map(list), unitOf };
}

const selected = (page) => page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k")).sort());
const count = (page) => page.textContent("#selCount");

// A screen point where the unit's own path is the topmost element.
async function pointOf(page, key) {
  const p = await page.evaluate((key) => {
    const path = document.querySelector(`#map path[data-k="${CSS.escape(key)}"]`);
    const r = path.getBoundingClientRect();
    for (let i = 1; i < 24; i++) {
      for (let j = 1; j < 24; j++) {
        const x = r.left + (r.width * ((i * 7) % 24)) / 24, y = r.top + (r.height * ((j * 11) % 24)) / 24;
        if (document.elementFromPoint(x, y) === path) return { x, y };
      }
    }
    return null;
  }, key);
  assert.ok(p, `no visible point of ${key}`);
  return p;
}

// Units big enough on screen to click.
async function clickable(page, n) {
  return page.evaluate((n) => {
    const out = [];
    for (const p of document.querySelectorAll("#map path[data-k]")) {
      const r = p.getBoundingClientRect();
      if (r.width > 40 && r.height > 40 && p.getAttribute("data-k").startsWith("D")) out.push(p.getAttribute("data-k"));
      if (out.length === n) break;
    }
    return out;
  }, n);
}

test("clicks, modifier clicks and the buttons give the expected key sets", async () => {
  const page = await suite.open();
  const t = await unitTable(page);
  const [a, b] = await clickable(page, 2);
  const pa = await pointOf(page, a), pb = await pointOf(page, b);
  const click = async (p, mods = []) => {
    for (const m of mods) await page.keyboard.down(m);
    await page.mouse.click(p.x, p.y);
    for (const m of mods) await page.keyboard.up(m);
  };
  const all = [...t.keys].sort();
  // [what, action, selection afterwards]
  const cases = [
    ["pan tool click selects", () => click(pa), [a]],
    ["pan tool click again deselects", () => click(pa), []],
    ["select tool click", async () => { await clickId(page, "btnToolSelect"); await click(pa); }, [a]],
    ["Shift+click adds", () => click(pb, ["Shift"]), [a, b]],
    ["Shift+click on a selected unit keeps it", () => click(pa, ["Shift"]), [a, b]],
    ["Alt+click takes out", () => click(pa, ["Alt"]), [b]],
    ["Alt+click on an unselected unit changes nothing", () => click(pa, ["Alt"]), [b]],
    ["Umkehren", () => clickId(page, "btnSelInv"), all.filter((k) => k !== b)],
    ["Keine", () => clickId(page, "btnSelNone"), []],
    ["Alle", () => clickId(page, "btnSelAll"), all],
    ["Umkehren of all", () => clickId(page, "btnSelInv"), []],
    ["a click with the site placement armed selects nothing", async () => { await clickId(page, "btnSoKlick"); await click(pa); await clickId(page, "btnSoKlick"); }, []],
  ];
  for (const [what, act, want] of cases) {
    await act();
    assert.deepEqual(await selected(page), [...want].sort(), what);
    assert.equal(await count(page), String(want.length), `${what}: selCount`);
  }
  await checkClean(page);
});

test("Ctrl+drag selects the units with a label point in the rectangle, in every tool", async () => {
  const page = await suite.open();
  const t = await unitTable(page);
  const box = await page.locator("#map").boundingBox();
  for (const tool of ["pan", "select"]) {
    await page.evaluate((tool) => { setTool(tool); zelvoStudioBridge.selectKeys([], "replace"); }, tool);
    const x0 = box.x + box.width * 0.4, y0 = box.y + box.height * 0.3, x1 = box.x + box.width * 0.6, y1 = box.y + box.height * 0.55;
    await page.keyboard.down("Control");
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    await page.mouse.move(x1, y1, { steps: 6 });
    const shown = await page.evaluate(() => !document.getElementById("selRect").hidden);
    await page.mouse.up();
    await page.keyboard.up("Control");
    assert.ok(shown, "the rubber band shows while dragging");
    // The rectangle in map units, through the map's own screen transform.
    const rect = await page.evaluate(([x0, y0, x1, y1]) => {
      const svg = document.getElementById("map");
      const m = svg.getScreenCTM().inverse();
      const p = (x, y) => new DOMPoint(x, y).matrixTransform(m);
      const a = p(x0, y0), b = p(x1, y1);
      return [a.x, a.y, b.x, b.y];
    }, [x0, y0, x1, y1]);
    const want = new Set();
    for (const [k, e] of Object.entries(raw.plz)) {
      const [x, y] = e[5];
      if (x >= rect[0] && x <= rect[2] && y >= rect[1] && y <= rect[3]) want.add(t.unitOf.get(k));
    }
    assert.ok(want.size > 0);
    assert.deepEqual(await selected(page), [...want].sort(), tool);
    assert.equal(await page.evaluate(() => document.getElementById("selRect").hidden), true);
  }
  // The rectangle tool needs no Ctrl.
  await page.evaluate(() => { setTool("rect"); zelvoStudioBridge.selectKeys([], "replace"); });
  await page.mouse.move(box.x + 300, box.y + 300);
  await page.mouse.down();
  await page.mouse.move(box.x + 420, box.y + 400, { steps: 4 });
  await page.mouse.up();
  assert.ok((await selected(page)).length > 0);
  await checkClean(page);
});

// Independent reading of the range texts used below.
const inRange = (key, items) =>
  items.some(([c, lo, hi]) => key[0] === c && Number(key.slice(1, 1 + lo.length)) >= Number(lo) && Number(key.slice(1, 1 + lo.length)) <= Number(hi));

test("select by state, district and postal-code ranges", async () => {
  const page = await suite.open();
  const t = await unitTable(page);
  const unitsOf = (test) => {
    const s = new Set();
    for (const [k, e] of Object.entries(raw.plz)) if (test(k, e)) s.add(t.unitOf.get(k));
    return [...s].sort();
  };
  const options = await page.evaluate(() => ({
    bl: [...document.getElementById("selByBL").options].map((o) => o.value),
    lk: [...document.getElementById("selByLK").options].map((o) => o.value),
  }));
  assert.equal(options.bl[0], "");
  assert.equal(options.lk[0], "");
  const blIdx = options.bl.slice(1).map(Number);
  assert.deepEqual(blIdx.sort((x, y) => x - y), [...new Set(Object.values(raw.plz).map((e) => e[1]))].sort((x, y) => x - y), "one option per state used");
  const lkWant = new Set(Object.entries(raw.plz).map(([k, e]) => `${k[0]}:${e[2]}`));
  assert.deepEqual(new Set(options.lk.slice(1)), lkWant, "one option per country and district");

  const someBl = blIdx[Math.floor(blIdx.length / 2)];
  const someLk = options.lk[Math.floor(options.lk.length / 3)];
  const set = (id, v) => page.evaluate(([id, v]) => { document.getElementById(id).value = v; }, [id, v]);
  const cases = [
    ["empty state adds nothing", async () => { await set("selByBL", ""); await clickId(page, "btnSelBL"); }, []],
    ["empty district adds nothing", async () => { await set("selByLK", ""); await clickId(page, "btnSelLK"); }, []],
    [`state ${someBl}`, async () => { await set("selByBL", String(someBl)); await clickId(page, "btnSelBL"); }, unitsOf((k, e) => e[1] === someBl)],
    [`district ${someLk}`, async () => { await set("selByLK", someLk); await clickId(page, "btnSelLK"); }, unitsOf((k, e) => `${k[0]}:${e[2]}` === someLk)],
    ["ranges", async () => { await set("selByPLZ", "5, 76-79, A-10, CH-8"); await clickId(page, "btnSelPLZ"); },
      unitsOf((k) => inRange(k, [["D", "5", "5"], ["D", "76", "79"], ["A", "10", "10"], ["C", "8", "8"]]))],
    ["Liechtenstein through CH-94", async () => { await set("selByPLZ", "CH-94"); await clickId(page, "btnSelPLZ"); }, unitsOf((k) => k.startsWith("C94"))],
  ];
  for (const [what, act, want] of cases) {
    await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
    await act();
    assert.deepEqual(await selected(page), want, what);
  }
  // "+" adds to what is selected.
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  await set("selByPLZ", "1");
  await clickId(page, "btnSelPLZ");
  await set("selByPLZ", "2");
  await clickId(page, "btnSelPLZ");
  assert.deepEqual(await selected(page), unitsOf((k) => /^D[12]/.test(k)));
  await checkClean(page);
});

test("a range text that does not parse shows a notice and changes nothing", async () => {
  const page = await suite.open();
  await page.evaluate(() => zelvoStudioBridge.selectKeys(zelvoStudioBridge.units().slice(0, 3).map((u) => u.key), "replace"));
  const before = await selected(page);
  for (const text of ["7x", "79-76", "A-12345", "", "CH-"]) {
    const toast = await page.evaluate((text) => {
      document.getElementById("selByPLZ").value = text;
      document.getElementById("btnSelPLZ").click();
      const t = document.getElementById("toast");
      return { text: t.textContent, err: t.classList.contains("err"), shown: t.classList.contains("show") };
    }, text);
    assert.ok(toast.shown && toast.err && toast.text.length > 0, `${JSON.stringify(text)}: ${JSON.stringify(toast)}`);
    assert.deepEqual(await selected(page), before, text);
  }
  await checkClean(page);
});

test("the bridge: selectKeys, removeSelection, stats, names and lookups", async () => {
  const page = await suite.open();
  const t = await unitTable(page);
  const bridge = (fn, ...args) => page.evaluate(([fn, args]) => zelvoStudioBridge[fn](...args), [fn, args]);
  const de = t.keys.filter((k) => t.plzsOf.get(k)[0][0] === "D");
  const ch = t.keys.filter((k) => t.plzsOf.get(k)[0][0] === "C");
  const at = t.keys.filter((k) => t.plzsOf.get(k)[0][0] === "A");
  const [d1, d2, d3] = de;
  // [call, args, selection afterwards]
  const cases = [
    ["selectKeys", [[d1, d2], "replace"], [d1, d2]],
    ["selectKeys", [[d3], "add"], [d1, d2, d3]],
    ["selectKeys", [[d1, "no-such-key"], "remove"], [d2, d3]],
    ["selectKeys", [["no-such-key", "G:1"], "add"], [d2, d3]],
    ["removeSelection", [d2], [d3]],
    ["removeSelection", [d1], [d3]],
    ["selectKeys", [[], "replace"], []],
  ];
  for (const [fn, args, want] of cases) {
    await bridge(fn, ...args);
    assert.deepEqual(await selected(page), [...want].sort(), `${fn} ${JSON.stringify(args)}`);
    assert.equal(await count(page), String(want.length));
  }
  // Stats: sums over the selected units' postal codes; partial with A or C.
  const sets = [[], [d1, d2], de, [d1, ...ch.slice(0, 2)], at.slice(0, 3), ch.slice(0, 1), t.keys];
  for (const keys of sets) {
    await bridge("selectKeys", keys, "replace");
    const want = stats(raw, keys.flatMap((k) => t.plzsOf.get(k)));
    assert.deepEqual(await bridge("selectionStats"), want, `stats of ${keys.length} units`);
    const names = await bridge("selectedNames");
    assert.equal(names.length, keys.length);
  }
  await bridge("selectKeys", [], "replace");
  assert.deepEqual(await bridge("selectionStats"), { population: 0, partial: false });
  assert.deepEqual(await bridge("selectedNames"), []);
  // Lookups.
  const some = Object.keys(raw.plz).filter((_, i) => i % 997 === 0);
  assert.deepEqual(
    (await bridge("unitsForPlz", some)).sort(),
    [...new Set(some.map((p) => t.unitOf.get(p)))].sort(),
  );
  assert.deepEqual(await bridge("unitsForPlz", ["X00000", "D"]), []);
  assert.deepEqual(await bridge("unitPlzs", "no-such-key"), []);
  const u = await bridge("units");
  await page.evaluate(() => { const a = zelvoStudioBridge.units(); a.length = 0; zelvoStudioBridge.unitPlzs(a[0]?.key ?? "x"); });
  assert.equal((await bridge("units")).length, u.length, "a caller changing the answer changes nothing");
  for (const x of u.slice(0, 20)) assert.equal(x.count, t.plzsOf.get(x.key).length);
  await checkClean(page);
});

test("the notice line: plain text, error style, hides again", async () => {
  const page = await suite.open();
  const r = await page.evaluate(async () => {
    k("<b>Hallo</b>");
    const t = document.getElementById("toast");
    const first = { html: t.innerHTML, err: t.classList.contains("err"), shown: t.classList.contains("show") };
    k("Fehler", true);
    const second = { text: t.textContent, err: t.classList.contains("err") };
    return { first, second };
  });
  assert.deepEqual(r.first, { html: "&lt;b&gt;Hallo&lt;/b&gt;", err: false, shown: true });
  assert.deepEqual(r.second, { text: "Fehler", err: true });
  await page.waitForFunction(() => !document.getElementById("toast").classList.contains("show"), null, { timeout: 10000 });
  await checkClean(page);
});

test("a base-map change keeps selected the units that are still drawn", async () => {
  const page = await suite.open();
  const show = (basis, on = "DAC") =>
    page.evaluate(([basis, on]) => {
      const sel = document.getElementById("selBasis");
      sel.value = basis;
      sel.dispatchEvent(new Event("change", { bubbles: true }));
      for (const c of "DAC") {
        const box = document.getElementById("cc" + c);
        if (box.checked !== on.includes(c)) {
          box.checked = on.includes(c);
          box.dispatchEvent(new Event("change", { bubbles: true }));
        }
      }
    }, [basis, on]);
  await show("plz5");
  const [d, c] = await page.evaluate(() => {
    const keys = zelvoStudioBridge.units().map((u) => u.key);
    return [keys.find((k) => k[0] === "D"), keys.find((k) => k[0] === "C")];
  });
  await page.evaluate((keys) => zelvoStudioBridge.selectKeys(keys, "replace"), [d, c]);
  // Swiss codes have four digits: the same units under plz4 and plz5.
  const cases = [
    ["plz4", "DAC", [c]],
    ["plz5", "DAC", [c]],
    ["plz2", "DAC", []],
  ];
  for (const [basis, on, want] of cases) {
    await show(basis, on);
    assert.deepEqual(await selected(page), want, basis);
    assert.equal(await count(page), String(want.length));
  }
  await show("plz4");
  await page.evaluate((keys) => zelvoStudioBridge.selectKeys(keys, "replace"), [c]);
  await show("plz4", "DA");
  assert.deepEqual(await selected(page), [], "a country switched off takes its units out of the selection");
  await checkClean(page);
});
