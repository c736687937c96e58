// The studio shell following the engine: the mirrored base-map select and
// country switches, the area legend with the target select, and the table
// tabs, after changes from either side and after restore, applyState, undo.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitForPageTimers } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const COUNTRIES = [["ccD", "DE", "Deutschland"], ["ccA", "AT", "Österreich"], ["ccC", "CH", "Schweiz und Liechtenstein"]];

// The engine's controls and their copies, side by side.
const controls = (page) =>
  page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const boxes = [...document.querySelectorAll("#studioMapControls .studio-country input")];
    return {
      engine: [$("selBasis").value, $("ccD").checked, $("ccA").checked, $("ccC").checked],
      mirror: [$("studioBasis").value, ...boxes.map((b) => b.checked)],
    };
  });

async function agree(page, want, why) {
  const c = await controls(page);
  assert.deepEqual(c.mirror, c.engine, `copies follow the engine ${why}`);
  if (want) assert.deepEqual(c.engine, want, `engine state ${why}`);
}

// Clicks and choices go through the elements themselves: where the floating
// panels lie is the style sheet's business, not this test's.
const clickOn = (page, selector) => page.evaluate((s) => document.querySelector(s).click(), selector);
const choose = (page, selector, value) =>
  page.evaluate(({ s, value }) => {
    const c = document.querySelector(s);
    c.value = value;
    c.dispatchEvent(new Event("change", { bubbles: true }));
  }, { s: selector, value });

// Sets an engine control as a script would, with the bubbling change.
const setEngine = (page, id, value) =>
  page.evaluate(({ id, value }) => {
    const c = document.getElementById(id);
    if (typeof value === "boolean") c.checked = value;
    else c.value = value;
    c.dispatchEvent(new Event("change", { bubbles: true }));
  }, { id, value });

test("the mirrored controls copy the engine's and drive it", async () => {
  const page = await suite.open();
  const built = await page.evaluate(() => {
    const row = document.querySelector("#studioMapControls > .studio-control-row");
    const sel = document.getElementById("studioBasis");
    const orig = document.getElementById("selBasis");
    return {
      rows: document.querySelectorAll("#studioMapControls > *").length,
      first: row.firstElementChild === sel,
      aria: sel.getAttribute("aria-label"),
      cls: sel.className === orig.className,
      options: [...sel.options].map((o) => o.value + "|" + o.text).join() === [...orig.options].map((o) => o.value + "|" + o.text).join(),
      labels: [...row.querySelectorAll("label.studio-country")].map((l) => [l.title, l.textContent, l.querySelector("input[type=checkbox]").getAttribute("aria-label")]),
    };
  });
  assert.deepEqual(built, { rows: 1, first: true, aria: "Kartenbasis", cls: true, options: true, labels: COUNTRIES.map(([, t, n]) => [n, t, n]) });
  await agree(page, ["plz2", true, true, true], "at start");

  // From the copies to the engine: the engine draws the new base map.
  const units = () => page.evaluate(() => zelvoStudioBridge.units().length);
  const before = await units();
  await choose(page, "#studioBasis", "plz1");
  await agree(page, ["plz1", true, true, true], "after the copy chose plz1");
  assert.notEqual(await units(), before, "the engine drew the base map chosen in the copy");
  await clickOn(page, '#studioMapControls label[title="Österreich"] input');
  await agree(page, ["plz1", true, false, true], "after the AT copy");
  assert.equal(await page.evaluate(() => zelvoStudioBridge.units().some((u) => u.key.startsWith("A"))), false, "Austria is hidden");

  // From the engine to the copies.
  await setEngine(page, "selBasis", "bl");
  await setEngine(page, "ccC", false);
  await agree(page, ["bl", true, false, false], "after changes of the engine's controls");
  await checkClean(page);
});

test("the copies follow restore, applyState, a loaded project and undo, which send no change", async () => {
  const page = await suite.open();
  const snap = await page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));
  await setEngine(page, "selBasis", "plz3");
  await setEngine(page, "ccA", false);
  await agree(page, ["plz3", true, false, true], "after the changes");

  await page.evaluate((s) => zelvoStudioBridge.restore(JSON.parse(s)), snap);
  await agree(page, ["plz2", true, true, true], "after restore");

  await page.evaluate(() => {
    const st = zelvoStudioBridge.capture().state;
    // The map state's own members for base map and countries, found by value.
    const basisKey = Object.keys(st).find((k) => st[k] === "plz2");
    st[basisKey] = "lk";
    for (const v of Object.values(st)) if (v && typeof v === "object" && "C" in v && "A" in v && "D" in v) v.C = false;
    applyState(st);
  });
  await agree(page, ["lk", true, true, false], "after applyState");

  // A project file loaded through the engine's own file field.
  const project = await page.evaluate(() => new Promise((resolve) => {
    const engineO = window.o;
    window.o = (name, blob) => {
      window.o = engineO;
      blob.text().then(resolve);
    };
    document.getElementById("btnSave").click();
  }));
  await setEngine(page, "selBasis", "plz1");
  await setEngine(page, "ccD", false);
  await page.setInputFiles("#loadFile", { name: "Zelvo_Projekt.json", mimeType: "application/json", buffer: Buffer.from(project) });
  await page.waitForFunction(() => document.getElementById("selBasis").value === "lk", null, { timeout: 10000 });
  await agree(page, ["lk", true, true, false], "after loading a project file");

  const hasHistory = await page.evaluate(() => !!window.zelvoStudioHistory);
  if (hasHistory) {
    await waitForPageTimers(page, "the studio following the engine");
    await setEngine(page, "selBasis", "plz4");
    await waitForPageTimers(page, "the studio following the engine");
    await agree(page, ["plz4", true, true, false], "before undo");
    await page.evaluate(() => zelvoStudioHistory.undo());
    await agree(page, ["lk", true, true, false], "after undo");
    await page.evaluate(() => zelvoStudioHistory.redo());
    await agree(page, ["plz4", true, true, false], "after redo");
  }
  await checkClean(page);
});

// ---- area legend and target select ----------------------------------------------------------

// German units of the current base map, a few for each territory.
async function germanUnits(page, n) {
  return page.evaluate((n) => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, n).map((u) => u.key), n);
}

const makeTerritory = (page, name, keys) =>
  page.evaluate(({ name, keys }) => {
    zelvoStudioBridge.selectKeys(keys, "replace");
    document.getElementById("inpGebName").value = name;
    document.getElementById("btnGebCreate").click();
  }, { name, keys });

const legend = (page) =>
  page.evaluate(() => {
    const box = document.getElementById("studioAreaLegend");
    return {
      heading: box.querySelector("strong")?.textContent ?? null,
      elements: box.querySelectorAll("*").length,
      entries: [...box.querySelectorAll("button")].map((b) => ({
        label: b.querySelector(".label").textContent,
        meta: b.querySelector(".meta").textContent,
        dot: b.querySelector(".dot").style.background,
        title: b.title,
        type: b.type,
      })),
    };
  });

const target = (page) =>
  page.evaluate(() => {
    const s = document.getElementById("studioTargetGroup");
    return { value: s.value, options: [...s.options].map((o) => [o.value, o.text]) };
  });

const rowsOfList = (page) =>
  page.evaluate(() => [...document.querySelectorAll("#gebListe .gitem")].map((r) => ({
    nm: r.querySelector(".nm")?.textContent.trim(),
    meta: r.querySelector(".meta")?.textContent.trim(),
    dot: r.querySelector(".cdot")?.style.background,
  })));

async function dissolveRow(page, i) {
  await page.evaluate((i) => {
    document.querySelectorAll("#gebListe .gitem")[i].click();
    document.getElementById("btnGebDelete").click();
  }, i);
  await waitForPageTimers(page, "the studio following the engine");
}

test("the legend and the target select follow the territories, names as text", async () => {
  const page = await suite.open();
  // The selection bar builds the target select; a stand-in takes its place here.
  await page.evaluate(() => {
    const s = document.createElement("select");
    s.id = "studioTargetGroup";
    document.getElementById("studioSelection").append(s);
  });
  assert.deepEqual(await legend(page), { heading: null, elements: 0, entries: [] }, "no territories, no legend");

  const [a, b, c, d] = await germanUnits(page, 4);
  const austrian = await page.evaluate(() => zelvoStudioBridge.units().find((u) => u.key.startsWith("A")).key);
  const evil = '<img src=x id=injected>Süd & "Mitte"';
  await makeTerritory(page, "Nord", [a, b]);
  await makeTerritory(page, evil, [c]);
  await makeTerritory(page, "Alpen", [austrian]);
  await waitForPageTimers(page, "the studio following the engine");

  const rows = await rowsOfList(page);
  assert.deepEqual(rows.map((r) => r.nm), ["Nord", evil, "Alpen"]);
  const stats = await page.evaluate(() => [0, 1, 2].map((i) => zelvoStudioBridge.groupStats(i)));
  const l = await legend(page);
  assert.equal(l.heading, "Gebiete");
  assert.equal(await page.evaluate(() => document.getElementById("injected")), null, "a territory name never becomes markup");
  assert.deepEqual(l.entries.map((e) => [e.label, e.title, e.type]), rows.map((r) => [r.nm, r.nm + " wählen und heranzoomen", "button"]));
  assert.deepEqual(l.entries.map((e) => e.dot), rows.map((r) => r.dot || "rgb(56, 185, 170)"));
  // German territories show their inhabitants, the Austrian one (no figures) the row's own meta text.
  for (const i of [0, 1]) {
    assert.ok(stats[i].population > 0);
    assert.match(l.entries[i].meta, /^[\d.,]+(\u00a0(Mio|Mrd)\.)? Einw\.$/, `figure of ${rows[i].nm}`);
    const digits = l.entries[i].meta.replace(/\D/g, "");
    if (stats[i].population < 1e6) assert.equal(digits, String(stats[i].population));
  }
  assert.equal(stats[2].population, 0);
  assert.equal(l.entries[2].meta, rows[2].meta);

  assert.deepEqual(await target(page), { value: "", options: [["", "Zielgebiet wählen…"], ["0", "Nord"], ["1", evil], ["2", "Alpen"]] });
  // The select keeps a position: after the first territory goes, "1" names the one now second.
  await choose(page, "#studioTargetGroup", "1");
  await dissolveRow(page, 0);
  assert.deepEqual(await target(page), { value: "1", options: [["", "Zielgebiet wählen…"], ["0", evil], ["1", "Alpen"]] });
  await dissolveRow(page, 1);
  assert.deepEqual(await target(page), { value: "", options: [["", "Zielgebiet wählen…"], ["0", evil]] }, "a position past the end falls back to the prompt");

  // A click on an entry makes the territory current, selects it and zooms to it.
  await makeTerritory(page, "Ost", [d]);
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  const viewBefore = await page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));
  await page.evaluate(() => document.querySelectorAll("#studioAreaLegend button")[0].click());
  await waitForPageTimers(page, "the studio following the engine");
  const after = await page.evaluate(() => ({
    cur: document.querySelector("#gebListe .gitem.cur .nm")?.textContent,
    count: document.getElementById("selCount").textContent,
    view: document.getElementById("map").getAttribute("viewBox"),
  }));
  assert.equal(after.cur, evil);
  assert.equal(after.count, "1", "the territory's shape is selected");
  assert.notEqual(after.view, viewBefore, "the view moved to the territory");

  await dissolveRow(page, 0);
  await dissolveRow(page, 0);
  assert.deepEqual(await legend(page), { heading: null, elements: 0, entries: [] }, "the legend empties with the last territory");
  assert.deepEqual(await target(page), { value: "", options: [["", "Zielgebiet wählen…"]] });
  await checkClean(page);
});

// ---- table tabs --------------------------------------------------------------------------------

// The rows as shown: name, territory badge, displayed.
const tableRows = (page) =>
  page.evaluate(() => [...document.getElementById("utBody").rows].map((r) => ({
    cell: !!r.querySelector(".nm"),
    name: (r.querySelector(".nm")?.textContent ?? "").trim(),
    territory: !!r.querySelector(".geb-badge"),
    shown: r.style.display !== "none",
  })));

// What each tab should show, worked out here from the rows and the names.
function expected(view, rows, selectedNames) {
  return rows.map((r) => {
    // Spacer rows of a windowed table (no name cell) are the table's own:
    // the shell leaves them alone, the table shows or folds them.
    if (!r.cell) return r;
    const sel = selectedNames.some((n) => r.name.startsWith(n));
    const shown = view === "groups" ? r.territory : view === "selected" ? sel : !r.territory;
    return { ...r, shown };
  });
}

test("the table tabs filter the rows of the table view", async () => {
  const page = await suite.open();
  const tabs = await page.evaluate(() => {
    const t = document.getElementById("studioTableTabs");
    return {
      before: t.nextElementSibling?.id,
      inBar: t.parentElement.classList.contains("tbar") && t.closest("#tablewrap") !== null,
      role: t.getAttribute("role"),
      label: t.getAttribute("aria-label"),
      buttons: [...t.children].map((b) => [b.type, b.getAttribute("role"), b.dataset.view, b.textContent, b.getAttribute("aria-selected")]),
    };
  });
  assert.deepEqual(tabs, {
    before: "utFilter", inBar: true, role: "tablist", label: "Tabellenansicht",
    buttons: [["button", "tab", "selected", "Auswahl", "false"], ["button", "tab", "groups", "Gebiete", "false"], ["button", "tab", "all", "Alle Flächen", "true"]],
  });

  const [first, second, third] = await germanUnits(page, 3);
  await makeTerritory(page, "Gebiet am Rand", [third]);
  await page.evaluate((k) => zelvoStudioBridge.selectKeys([k], "replace"), first);
  const names = await page.evaluate(() => zelvoStudioBridge.selectedNames());
  assert.equal(names.length, 1);
  // The engine renders its rows when the table opens; rows of the same form
  // join them: a name cell, a badge on territory rows. One is named like the
  // selected unit with more behind it.
  await clickOn(page, "#tbTable");
  await page.evaluate(() => document.getElementById("tablewrap").classList.add("open"));
  await waitForPageTimers(page, "the studio following the engine");
  await page.evaluate((name) => {
    const body = document.getElementById("utBody");
    const row = (text, badge) => {
      const tr = document.createElement("tr");
      const td = document.createElement("td");
      td.className = "nm";
      td.textContent = text;
      if (badge) {
        const b = document.createElement("span");
        b.className = "geb-badge";
        b.textContent = "Gebiet";
        td.append(" ", b);
      }
      tr.append(td);
      return tr;
    };
    body.append(row(name), row(name + "heim"), row("Zzz Anderswo"), row(name + " Gebiet", true), row("Fremdgebiet", true));
  }, names[0]);
  await waitForPageTimers(page, "the studio following the engine");
  const check = async (view, why) => {
    const rows = await tableRows(page);
    const sel = await page.evaluate(() => zelvoStudioBridge.selectedNames());
    assert.deepEqual(rows, expected(view, rows, sel), `${view} ${why}`);
    const marks = await page.evaluate(() => [...document.querySelectorAll("#studioTableTabs button")].map((b) => b.dataset.view + "=" + b.getAttribute("aria-selected")));
    assert.deepEqual(marks, ["selected", "groups", "all"].map((v) => `${v}=${v === view}`));
  };
  await check("all", "at start: no territory rows");
  for (const view of ["selected", "groups", "all", "selected"]) {
    await clickOn(page, `#studioTableTabs [data-view="${view}"]`);
    await check(view, "after the click");
  }
  const shown = (await tableRows(page)).filter((r) => r.shown && r.cell);
  assert.ok(shown.some((r) => r.name === names[0] + "heim"), "a row named like a selected unit with more behind it shows too");
  assert.ok(shown.some((r) => r.territory && r.name.startsWith(names[0] + " Gebiet")), "selected territory rows show under Auswahl");
  assert.ok(!shown.some((r) => r.name === "Zzz Anderswo" || r.name.startsWith("Fremdgebiet")), "rows of other names stay hidden");

  // A selection change while the table is shown applies the view anew.
  await page.evaluate((k) => zelvoStudioBridge.selectKeys([k], "replace"), second);
  await waitForPageTimers(page, "the studio following the engine");
  await check("selected", "after a selection change while open");
  await checkClean(page);
});
