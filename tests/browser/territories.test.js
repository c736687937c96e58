// Territories on the page: made from the selection, drawn as one merged
// shape in place of their postal-code units, listed in gebListe, and
// answered by the bridge; expectations come from the geodata itself.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, makeTerritory, setField } from "./actions.js";
import { PALETTE } from "../../src/engine/state/colours.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const territories = (page) => page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.map((t) => ({ id: t.id, name: t.name, plzs: t.plzs })));
const rows = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#gebListe > .gitem")].map((r) => ({
      name: r.querySelector(".nm").textContent,
      nmChildren: r.querySelector(".nm").children.length,
      dot: r.querySelector(".cdot").style.background,
      meta: r.querySelector(".meta").textContent,
      cur: r.classList.contains("cur"),
    })),
  );
const shapes = (page) => page.evaluate(() => [...document.querySelectorAll('#map path[data-k^="G:"]')].map((p) => p.getAttribute("data-k")));

/** Unit keys of the current base map with their postal keys, German ones first. */
async function units(page) {
  return page.evaluate(() => zelvoStudioBridge.units().map((u) => [u.key, zelvoStudioBridge.unitPlzs(u.key)]));
}


const populationOf = (plzs) => plzs.reduce((s, k) => s + (k[0] === "D" ? Number(raw.plz[k][3]) || 0 : 0), 0);

test("a territory of three units: one row, one merged shape, out of units(), answered by the bridge", async () => {
  const page = await suite.open();
  const all = await units(page);
  const three = all.filter(([k]) => k.startsWith("D")).slice(0, 3);
  const plzs = three.flatMap(([, l]) => l).sort();
  const name = '<b>Nord</b> & "Süd" <img src=x>';
  await makeTerritory(page, three.map(([k]) => k), name, "#e9823d");

  const list = await rows(page);
  assert.equal(list.length, 1);
  assert.equal(list[0].name, name, "the name shows as text");
  assert.equal(list[0].nmChildren, 0, "no markup from the name");
  assert.equal(list[0].dot, "rgb(233, 130, 61)");
  assert.match(list[0].meta, new RegExp(`^${plzs.length}\\b`));
  assert.equal(list[0].cur, true, "the new territory is the current one");
  assert.equal(await page.locator("#gebListe img, #gebListe b").count(), 0);

  assert.deepEqual(await shapes(page), ["G:1"]);
  const t = await territories(page);
  assert.deepEqual(t[0].plzs, plzs);
  const left = await units(page);
  const leftPlz = new Set(left.flatMap(([, l]) => l));
  for (const p of plzs) assert.ok(!leftPlz.has(p), `${p} left the base map's units`);
  for (const [k] of three) assert.ok(!left.some(([x]) => x === k), `${k} is no unit of its own any more`);
  assert.equal(leftPlz.size + plzs.length, all.flatMap(([, l]) => l).length, "no other postal code moved");

  const answers = await page.evaluate((p) => [zelvoStudioBridge.unitsForPlz([p[0]]), zelvoStudioBridge.unitsForPlz(p)], plzs);
  assert.deepEqual(answers, [["G:1"], ["G:1"]]);
  const stats = await page.evaluate(() => [zelvoStudioBridge.groupStats(0), zelvoStudioBridge.groupStats(1), zelvoStudioBridge.groupStats(-1)]);
  assert.deepEqual(stats[0], { population: populationOf(plzs), partial: false });
  assert.equal(stats[1], undefined);
  assert.equal(stats[2], undefined);

  // The shape can be selected like a unit, with the territory's figures.
  const sel = await page.evaluate(() => {
    zelvoStudioBridge.selectKeys(["G:1"], "replace");
    return [document.getElementById("selCount").textContent, zelvoStudioBridge.selectionStats(), zelvoStudioBridge.selectedNames()];
  });
  assert.deepEqual(sel, ["1", { population: populationOf(plzs), partial: false }, [name]]);
  assert.match(await page.textContent("#stGebiete"), /Gebiete: 1/);
  await checkClean(page);
});

test("a postal code belongs to one territory at most, on create and on add", async () => {
  const page = await suite.open();
  const de = (await units(page)).filter(([k]) => k.startsWith("D")).slice(0, 3);
  const [a, b, c] = de;
  await makeTerritory(page, [a[0], b[0]], "Eins");
  // b is inside territory 1 now: its shape stands for it; select it and c.
  await makeTerritory(page, ["G:1", c[0]], "Zwei");
  let t = await territories(page);
  assert.deepEqual(t.map((x) => x.name), ["Zwei"], "territory 1 gave all its codes and went");
  assert.deepEqual(t[0].plzs, [...a[1], ...b[1], ...c[1]].sort());

  await page.evaluate(() => zelvoStudioBridge.restore({ ...zelvoStudioBridge.capture(), state: { ...zelvoStudioBridge.capture().state, gebiete: [] } }));
  await makeTerritory(page, [a[0]], "A");
  await makeTerritory(page, [b[0], c[0]], "BC");
  // Make A current, then add the shape of BC's territory and nothing else.
  await page.evaluate(() => document.querySelector("#gebListe > .gitem").click());
  assert.deepEqual((await rows(page)).map((r) => r.cur), [true, false]);
  const bcKey = await page.evaluate(() => "G:" + zelvoStudioBridge.capture().state.gebiete[1].id);
  await page.evaluate((k) => {
    zelvoStudioBridge.selectKeys([k], "replace");
    document.getElementById("btnGebAddSel").click();
  }, bcKey);
  t = await territories(page);
  assert.deepEqual(t.map((x) => x.name), ["A"]);
  assert.deepEqual(t[0].plzs, [...a[1], ...b[1], ...c[1]].sort());
  const owners = new Map();
  for (const x of t) for (const p of x.plzs) {
    assert.ok(!owners.has(p), `${p} in two territories`);
    owners.set(p, x.id);
  }
  await checkClean(page);
});

test("territories keep their codes and shapes through base-map and country switches", async () => {
  const page = await suite.open();
  const de = (await units(page)).filter(([k]) => k.startsWith("D")).slice(0, 2);
  await makeTerritory(page, de.map(([k]) => k), "Wechsel");
  const before = await territories(page);
  const set = (id, v) =>
    page.evaluate(([id, v]) => {
      const el = document.getElementById(id);
      if (typeof v === "boolean") el.checked = v;
      else el.value = v;
      el.dispatchEvent(new Event("change", { bubbles: true }));
    }, [id, v]);
  // [step, control, value, territory shapes expected]
  const steps = [
    ["plz5", "selBasis", "plz5", ["G:1"]],
    ["bl", "selBasis", "bl", ["G:1"]],
    ["Germany off", "ccD", false, []],
    ["Germany on", "ccD", true, ["G:1"]],
    ["Austria off", "ccA", false, ["G:1"]],
    ["back to plz2", "selBasis", "plz2", ["G:1"]],
  ];
  const plzs = before[0].plzs;
  for (const [what, id, v, want] of steps) {
    await set(id, v);
    assert.deepEqual(await shapes(page), want, what);
    assert.deepEqual(await territories(page), before, `${what}: territories unchanged`);
    const left = new Set((await units(page)).flatMap(([, l]) => l));
    assert.ok(plzs.every((p) => !left.has(p)), `${what}: its codes are in no unit`);
    assert.deepEqual(await page.evaluate((p) => zelvoStudioBridge.unitsForPlz(p), plzs), want, `${what}: unitsForPlz`);
  }
  await checkClean(page);
});

test("remove, select, delete and the confirmed reset act on the current territory", async () => {
  const page = await suite.open();
  const de = (await units(page)).filter(([k]) => k.startsWith("D")).slice(0, 3);
  await makeTerritory(page, de.map(([k]) => k), "Drei");
  await makeTerritory(page, [(await units(page)).find(([k]) => k.startsWith("A"))[0]], "Ost");

  await page.evaluate(() => document.querySelector("#gebListe > .gitem").click());
  let t = await territories(page);
  assert.equal(t[0].plzs.length, de.flatMap(([, l]) => l).length);
  // Selecting the territory's units selects its shape; taking the selection
  // out empties the territory and gives its units back to the base map.
  await clickId(page, "btnGebSelect");
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("#map path.sel")].map((p) => p.getAttribute("data-k"))), ["G:1"]);
  await clickId(page, "btnGebRemoveSel");
  t = await territories(page);
  assert.deepEqual(t.map((x) => [x.name, x.plzs.length]), [["Drei", 0], ["Ost", t[1].plzs.length]], "removing all codes keeps the territory");
  assert.ok((await units(page)).some(([k]) => k === de[0][0]), "the units are back on the base map");

  await page.evaluate(() => document.querySelector("#gebListe > .gitem").click());
  await clickId(page, "btnGebDelete");
  assert.deepEqual((await territories(page)).map((x) => x.name), ["Ost"]);

  const answers = [];
  page.on("dialog", (d) => {
    answers.push(d.message());
    return answers.length === 1 ? d.dismiss() : d.accept();
  });
  await clickId(page, "btnGebReset");
  // A fixed wait on purpose: a declined question must change nothing afterwards either.
  await page.waitForTimeout(100);
  assert.deepEqual((await territories(page)).map((x) => x.name), ["Ost"], "declined: nothing happens");
  await clickId(page, "btnGebReset");
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 0);
  assert.equal(answers.length, 2);
  assert.equal(await page.locator("#gebListe > .gitem").count(), 0);
  assert.deepEqual(await shapes(page), []);
  await checkClean(page);
});

test("the unit dialog edits a territory: name, value with decimal comma, description, colour", async () => {
  const page = await suite.open();
  const de = (await units(page)).filter(([k]) => k.startsWith("D")).slice(0, 1);
  await makeTerritory(page, de.map(([k]) => k), "Alt");
  await clickId(page, "btnGebEdit");
  assert.equal(await page.evaluate(() => document.getElementById("dlgUnit").open), true);
  assert.equal(await page.inputValue("#duName"), "Alt");
  await page.fill("#duName", "<i>Neu</i>");
  await page.fill("#duWert", "12.345,5");
  await page.fill("#duBeschr", "Beschreibung");
  await page.evaluate(() => (document.getElementById("duFarbe").value = "#4fb360"));
  await clickId(page, "duOk");
  assert.equal(await page.evaluate(() => document.getElementById("dlgUnit").open), false);
  const t = await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete[0]);
  assert.deepEqual([t.name, t.wert, t.beschreibung, t.farbe], ["<i>Neu</i>", 12345.5, "Beschreibung", "#4fb360"]);
  assert.equal(await page.textContent("#gebListe .nm"), "<i>Neu</i>");
  assert.equal(await page.getAttribute('#map path[data-k="G:1"]', "fill"), "#4fb360");

  // A value that is no number keeps the dialog open and changes nothing;
  // data-close closes without applying.
  await clickId(page, "btnGebEdit");
  await page.fill("#duWert", "zwölf");
  await clickId(page, "duOk");
  assert.equal(await page.evaluate(() => document.getElementById("dlgUnit").open), true);
  await page.evaluate(() => document.querySelector('#dlgUnit .x[data-close="dlgUnit"]').click());
  assert.equal(await page.evaluate(() => document.getElementById("dlgUnit").open), false);
  assert.equal(await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete[0].wert), 12345.5);
  const toast = await page.evaluate(() => [document.getElementById("toast").textContent, document.getElementById("toast").classList.contains("err")]);
  assert.equal(toast[1], true);
  await checkClean(page);
});

test("the unit dialog gives a unit its own colour and data; neutral takes the colour away", async () => {
  const page = await suite.open();
  const key = await page.evaluate(() => zelvoStudioBridge.units().find((u) => u.key.startsWith("D")).key);
  const fill = () => page.evaluate((k) => document.querySelector(`#map path[data-k="${CSS.escape(k)}"]`).getAttribute("fill"), key);
  await page.evaluate((k) => openUnitDialog(k), key);
  assert.equal(await page.evaluate(() => document.getElementById("duName").readOnly), true, "a unit's name comes from the geodata");
  // [what, value text, colour, neutral ticked, stored value, fill]
  const cases = [
    ["own colour", "7,25", "#d9534f", false, 7.25, "#d9534f"],
    ["neutral", "", "#d9534f", true, null, null],
  ];
  for (const [what, wert, colour, neutral, stored, wantFill] of cases) {
    await page.evaluate((k) => openUnitDialog(k), key);
    await page.fill("#duWert", wert);
    await page.evaluate(([c, n]) => {
      document.getElementById("duFarbe").value = c;
      document.getElementById("duFarbeAuto").checked = n;
      document.getElementById("duOk").click();
    }, [colour, neutral]);
    const entry = await page.evaluate((k) => zelvoStudioBridge.capture().state.flaechen[k] ?? null, key);
    assert.equal(entry?.wert ?? null, stored, what);
    assert.equal(await fill(), wantFill, `${what}: fill`);
  }
  await checkClean(page);
});

test("the unit dialog reopened at once keeps its new item; a closed dialog applies nothing", async () => {
  const page = await suite.open();
  const [a, b] = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 2).map((u) => u.key));
  const result = await page.evaluate(async ([a, b]) => {
    // Closed and opened again within one task: the close event comes later.
    openUnitDialog(a);
    document.querySelector('#dlgUnit [data-close="dlgUnit"]').click();
    openUnitDialog(b);
    await new Promise((r) => document.getElementById("dlgUnit").addEventListener("close", r, { once: true }));
    document.getElementById("duWert").value = "5";
    document.getElementById("duOk").click();
    // A script's click on "Übernehmen" of the closed dialog.
    openUnitDialog(a);
    document.getElementById("duWert").value = "9";
    document.getElementById("dlgUnit").close();
    document.getElementById("duOk").click();
    const f = zelvoStudioBridge.capture().state.flaechen;
    return [f[a] ?? null, f[b] ?? null];
  }, [a, b]);
  assert.deepEqual(result, [null, 5]);
  await checkClean(page);
});

test("Zoom and a double click on a row bring the current territory into view", async () => {
  const page = await suite.open();
  const de = (await units(page)).filter(([k]) => k.startsWith("D")).slice(0, 1);
  await makeTerritory(page, de.map(([k]) => k), "Nah");
  // The whole map as it is fitted beside the area legend the territory brought.
  await page.evaluate(() => fitView());
  const full = await page.getAttribute("#map", "viewBox");
  // [what, action]
  const cases = [
    ["btnGebZoom", () => clickId(page, "btnGebZoom")],
    ["double click on the row", () => page.evaluate(() => document.querySelector("#gebListe > .gitem").dispatchEvent(new MouseEvent("dblclick", { bubbles: true })))],
  ];
  for (const [what, act] of cases) {
    await page.evaluate(() => fitView());
    assert.equal(await page.getAttribute("#map", "viewBox"), full);
    await act();
    const [vb, bb] = await page.evaluate(() => {
      const b = document.querySelector('#map path[data-k="G:1"]').getBBox();
      return [document.getElementById("map").getAttribute("viewBox").split(" ").map(Number), [b.x, b.y, b.width, b.height]];
    });
    assert.ok(vb[2] < Number(full.split(" ")[2]), `${what}: closer than the whole map`);
    assert.ok(vb[0] <= bb[0] && vb[1] <= bb[1] && vb[0] + vb[2] >= bb[0] + bb[2] && vb[1] + vb[3] >= bb[1] + bb[3], `${what}: the territory is in view`);
  }
  await checkClean(page);
});

test("groupStats sums the German codes of each territory and marks foreign codes as partial", async () => {
  const page = await suite.open();
  const all = await units(page);
  const first = (c, n) => all.filter(([k]) => k.startsWith(c)).slice(0, n);
  // [name, units]
  const cases = [
    ["Deutsch", first("D", 2)],
    ["Gemischt", [...first("D", 3).slice(2), ...first("C", 1)]],
    ["Österreich", first("A", 1)],
  ];
  for (const [name, list] of cases) await makeTerritory(page, list.map(([k]) => k), name);
  const got = await page.evaluate((n) => Array.from({ length: n }, (_, i) => zelvoStudioBridge.groupStats(i)), cases.length);
  const want = cases.map(([, list]) => {
    const plzs = list.flatMap(([, l]) => l);
    return { population: populationOf(plzs), partial: plzs.some((k) => k[0] !== "D") };
  });
  assert.deepEqual(got, want);
  assert.equal(want[2].population, 0);
  await checkClean(page);
});

// ---- what users expect from a double click and from new territories --------------------

/** A point of the page where the map shows the unit `key` itself: its box's centre, or the first inner point found. */
const pointOnUnit = (page, key) =>
  page.evaluate((key) => {
    const path = document.querySelector(`#map path[data-k="${CSS.escape(key)}"]`);
    const r = path.getBoundingClientRect();
    for (let i = 1; i < 8; i++) {
      for (let j = 1; j < 8; j++) {
        const [x, y] = [r.left + (r.width * i) / 8, r.top + (r.height * j) / 8];
        if (document.elementFromPoint(x, y) === path) return [x, y];
      }
    }
    return null;
  }, key);

test("a double click on a unit or a territory of the map opens its dialog; the selection stays", async () => {
  const page = await suite.open();
  await page.evaluate(() => setTool("select"));
  const list = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).map((u) => [u.key, u.name]));
  // The largest German units are easy to hit; one of them becomes a territory.
  const onMap = [];
  for (const [key, name] of list) {
    const at = await pointOnUnit(page, key);
    if (at) onMap.push({ key, name, at });
    if (onMap.length === 2) break;
  }
  assert.equal(onMap.length, 2, "two units to click on");
  const [unit, other] = onMap;
  await makeTerritory(page, [other.key], "Doppelklick-Gebiet");
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  const territoryAt = await pointOnUnit(page, "G:1");

  for (const [what, at, title, name, readOnly] of [
    ["unit", unit.at, "Fläche bearbeiten", unit.name, true],
    ["territory", territoryAt, "Gebiet bearbeiten", "Doppelklick-Gebiet", false],
  ]) {
    await page.mouse.dblclick(at[0], at[1]);
    await page.waitForFunction(() => document.getElementById("dlgUnit").open);
    assert.deepEqual(
      await page.evaluate(() => [document.getElementById("dlgUnitTitle").textContent, document.getElementById("duName").value, document.getElementById("duName").readOnly]),
      [title, name, readOnly],
      what,
    );
    assert.deepEqual(await page.evaluate(() => zelvoStudioBridge.capture().auswahl), [], `${what}: the two clicks cancel out`);
    await page.evaluate(() => document.getElementById("dlgUnit").close());
  }

  // While sites are placed a double click places sites and opens nothing.
  await page.evaluate(() => setTool("standort"));
  await page.mouse.dblclick(unit.at[0], unit.at[1]);
  assert.equal(await page.evaluate(() => document.getElementById("dlgUnit").open), false);
  await checkClean(page);
});

test("new territories take the palette's colours in turn; a colour the user chose holds for one territory", async () => {
  const page = await suite.open();
  const keys = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 6).map((u) => u.key));
  // As a user makes them: units selected, a name typed, "Gebiet anlegen".
  const create = (key) =>
    page.evaluate((key) => {
      zelvoStudioBridge.selectKeys([key], "replace");
      document.getElementById("btnGebCreate").click();
    }, key);
  const colours = async () => (await page.evaluate(() => zelvoStudioBridge.capture().state.gebiete.map((t) => t.farbe)));
  for (const key of keys.slice(0, 3)) await create(key);
  assert.deepEqual(await colours(), PALETTE.slice(0, 3), "three territories, three palette colours");
  assert.equal(await page.inputValue("#inpGebColor"), PALETTE[3], "the field offers the next one");

  // Chosen in the selection bar, as a user picks it there.
  await page.evaluate((key) => zelvoStudioBridge.selectKeys([key], "replace"), keys[3]);
  await page.waitForFunction(() => !document.getElementById("studioSelection").hidden);
  assert.equal(await page.inputValue("#studioAreaColor"), PALETTE[3], "the bar shows the colour on offer");
  await page.fill("#studioAreaColor", "#aa3355");
  await page.click('#studioSelection button[data-action="btnGebCreate"]');
  // Chosen in the panel's own field.
  await setField(page, "inpGebColor", "#123456");
  await create(keys[4]);
  await create(keys[5]);
  assert.deepEqual(await colours(), [...PALETTE.slice(0, 3), "#aa3355", "#123456", PALETTE[5]]);
  await checkClean(page);
});
