// The studio shell's own controls: zoom group, icons, emoji removal and the
// keyboard shortcuts; that nothing of the shell runs in the viewer, and
// that it still builds without the engine bridge.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { test, startSuite, checkClean, waitForPageTimers, trackPageTimers } from "./harness.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const clickOn = (page, selector) => page.evaluate((s) => document.querySelector(s).click(), selector);
const viewBox = (page) => page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));

test("the zoom group: icons, whole map, zoom to the selection, disabled without one", async () => {
  const page = await suite.open();
  const group = await page.evaluate(() =>
    [...document.getElementById("zoomBtns").children].map((b) => ({
      tag: b.tagName, id: b.id, cls: b.className, title: b.title, aria: b.getAttribute("aria-label"),
      icon: !!b.querySelector(":scope > svg.sicon"), text: b.textContent, disabled: !!b.disabled,
    })));
  const empty = "Auf die Auswahl zoomen (erst Flächen auswählen)";
  assert.deepEqual(group, [
    { tag: "BUTTON", id: "zin", cls: "", title: "Vergrößern", aria: "Vergrößern", icon: true, text: "", disabled: false },
    { tag: "BUTTON", id: "zout", cls: "", title: "Verkleinern", aria: "Verkleinern", icon: true, text: "", disabled: false },
    { tag: "SPAN", id: "", cls: "zoom-divider", title: "", aria: null, icon: false, text: "", disabled: false },
    { tag: "BUTTON", id: "zfit", cls: "", title: "Ganze Karte zeigen", aria: "Ganze Karte zeigen", icon: true, text: "", disabled: false },
    { tag: "BUTTON", id: "zsel", cls: "", title: empty, aria: "Auf die Auswahl zoomen", icon: true, text: "", disabled: true },
  ]);
  const legacy = await page.evaluate(() => ["tbFit", "tbZoomSel", "tbTable"].map((id) => document.getElementById(id).classList.contains("studio-legacy")));
  assert.deepEqual(legacy, [true, true, false]);
  const table = await page.evaluate(() => {
    const b = document.getElementById("tbTable");
    return [b.children.length, b.children[0].matches("svg.sicon"), b.children[1].tagName, b.children[1].textContent, b.title];
  });
  assert.deepEqual(table, [2, true, "SPAN", "Tabelle", "Werte, Beschreibungen und Gebiets-Zuordnung als Tabelle bearbeiten"]);

  // zfit does what tbFit does, zsel what tbZoomSel does.
  const fitted = await viewBox(page);
  await clickOn(page, "#zin");
  assert.notEqual(await viewBox(page), fitted);
  await clickOn(page, "#zfit");
  assert.equal(await viewBox(page), fitted);

  const key = await page.evaluate(() => zelvoStudioBridge.units().find((u) => u.key.startsWith("D")).key);
  await page.evaluate((k) => zelvoStudioBridge.selectKeys([k], "replace"), key);
  await waitForPageTimers(page, "the studio following the engine");
  const zsel = () => page.evaluate(() => [document.getElementById("zsel").disabled, document.getElementById("zsel").title, document.getElementById("zsel").getAttribute("aria-label")]);
  assert.deepEqual(await zsel(), [false, "Auf die Auswahl zoomen", "Auf die Auswahl zoomen"]);
  await clickOn(page, "#zsel");
  const zoomed = await viewBox(page);
  assert.notEqual(zoomed, fitted);
  await clickOn(page, "#zfit");
  await clickOn(page, "#tbZoomSel");
  assert.equal(await viewBox(page), zoomed, "zsel zooms as tbZoomSel does");
  await page.evaluate(() => zelvoStudioBridge.selectKeys([], "replace"));
  await waitForPageTimers(page, "the studio following the engine");
  assert.deepEqual(await zsel(), [true, empty, "Auf die Auswahl zoomen"]);
  await checkClean(page);
});

// Every id the markup gives the engine's controls, read before and after the shell.
const ENGINE_IDS = "panBasis selBasis ccD ccA ccC basisInfo panSel btnToolPan btnToolSelect btnToolRect btnSelAll btnSelNone btnSelInv selCount selByBL btnSelBL selByLK btnSelLK selByPLZ btnSelPLZ panGebiete inpGebName inpGebColor btnGebCreate btnGebAddSel btnGebRemoveSel gebListe btnGebZoom btnGebSelect btnGebEdit btnGebDelete btnGebReset panFarben panLabel panStandorte grpListe btnGrpAdd btnGrpEdit btnGrpDel btnSoKlick soListe panLayer panImport panProjekt btnSave btnLoad btnNeustart btnPng btnSvg btnCsvGeb btnCsvSo btnPrint tbFit tbZoomSel tbTable suche tbInfo map zoomBtns zin zout tablewrap utFilter utBody dlgUnit dlgSo dlgGrp dgSymbol toast".split(" ");
const PANEL_ICONS = { panBasis: "map", panSel: "select", panGebiete: "areas", panFarben: "style", panLabel: "label", panStandorte: "pin", panLayer: "layers", panImport: "import", panProjekt: "export" };

test("panel icons replace the emoji, the labels lose theirs, ids and plain symbols stay", async () => {
  const page = await suite.open();
  const icons = await page.evaluate((ids) => ids.map((id) => {
    const slot = document.querySelector(`#${id} > summary .ico`);
    return [slot.children.length, slot.firstElementChild?.matches("svg.sicon"), slot.textContent];
  }), Object.keys(PANEL_ICONS));
  assert.deepEqual(icons, Object.keys(PANEL_ICONS).map(() => [1, true, ""]));
  assert.deepEqual(await page.evaluate((ids) => ids.filter((id) => !document.getElementById(id)), ENGINE_IDS), [], "every id is still there");

  const texts = await page.evaluate(() => {
    const label = (id) => document.getElementById(id).closest("label").textContent;
    return {
      soKlick: document.getElementById("btnSoKlick").textContent,
      pin: document.querySelector('#dgSymbol option[value="pin"]').textContent,
      circle: document.querySelector('#dgSymbol option[value="circle"]').textContent,
      ccD: label("ccD"),
      rect: document.getElementById("btnToolRect").textContent,
      pan: document.getElementById("btnToolPan").textContent,
      close: document.getElementById("utClose").textContent,
      placeholder: document.getElementById("suche").placeholder,
    };
  });
  assert.deepEqual(texts, {
    soKlick: "Per Klick auf Karte platzieren",
    pin: "Pin",
    circle: "● Kreis",
    ccD: "Deutschland",
    rect: "▭ Rechteck",
    pan: "Bewegen",
    close: "✕",
    placeholder: "PLZ, Ort, Gebiet oder Befehl… (Strg K)",
  });
  // No emoji is left in any text of the four areas; checked with a pattern of its own.
  const left = await page.evaluate(() => {
    const roots = [document.getElementById("sidebar"), document.getElementById("toolbar"), document.getElementById("tablewrap"), ...document.querySelectorAll('[id^="dlg"]')];
    const out = [];
    for (const root of roots) {
      const w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let n = w.nextNode(); n; n = w.nextNode()) if (/\p{Emoji_Presentation}|\uFE0F|\u200D/u.test(n.data)) out.push(n.data);
    }
    return out;
  });
  assert.deepEqual(left, []);

  // A row the engine renders later keeps its emoji.
  await page.evaluate(() => {
    zelvoStudioBridge.selectKeys([zelvoStudioBridge.units()[0].key], "replace");
    document.getElementById("inpGebName").value = "🎉 Fest";
    document.getElementById("btnGebCreate").click();
  });
  assert.equal(await page.evaluate(() => document.querySelector("#gebListe .gitem .nm").textContent), "🎉 Fest");
  await checkClean(page);
});

// ---- keyboard shortcuts ---------------------------------------------------------------------------

const activeTool = (page) => page.evaluate(() => ["btnToolPan", "btnToolSelect", "btnToolRect", "btnSoKlick"].filter((id) => document.getElementById(id).classList.contains("active")));
const count = (page) => page.evaluate(() => document.getElementById("selCount").textContent);

test("tool, table and search keys act outside fields and dialogs only", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    window.__tableClicks = 0;
    document.getElementById("tbTable").addEventListener("click", () => window.__tableClicks++);
    document.activeElement?.blur();
  });
  for (const [key, want] of [
    ["v", ["btnToolSelect"]],
    ["r", ["btnToolRect"]],
    ["Shift+H", ["btnToolPan"]],
    ["s", ["btnSoKlick"]],
    ["h", ["btnToolPan"]],
    ["Alt+V", ["btnToolPan"]],
    ["Control+V", ["btnToolPan"]],
  ]) {
    await page.keyboard.press(key);
    assert.deepEqual(await activeTool(page), want, key);
  }
  await page.keyboard.press("t");
  assert.equal(await page.evaluate(() => window.__tableClicks), 1, "T clicks the table button");

  // In a field the letters are typed, Ctrl K jumps to the search with its text selected.
  await page.fill("#suche", "Bonn");
  await clickOn(page, "#studio-gebiete");
  await page.focus("#inpGebName");
  await page.keyboard.type("vrt");
  assert.equal(await page.inputValue("#inpGebName"), "vrt");
  assert.deepEqual(await activeTool(page), ["btnToolPan"]);
  assert.equal(await page.evaluate(() => window.__tableClicks), 1);
  await page.keyboard.press("Control+K");
  assert.deepEqual(await page.evaluate(() => {
    const f = document.getElementById("suche");
    return [document.activeElement.id, f.selectionStart, f.selectionEnd];
  }), ["suche", 0, 4]);

  // Behind an open dialog no shortcut acts, Ctrl K neither.
  await page.evaluate(() => document.activeElement.blur());
  await page.evaluate(() => document.getElementById("dlgUnit").showModal());
  for (const key of ["v", "t", "Control+K"]) await page.keyboard.press(key);
  assert.deepEqual(await activeTool(page), ["btnToolPan"]);
  assert.equal(await page.evaluate(() => window.__tableClicks), 1);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), "suche");
  // The close event comes a task later; the engine answers it on its own.
  await page.evaluate(() => new Promise((r) => {
    const d = document.getElementById("dlgUnit");
    d.addEventListener("close", () => setTimeout(r, 0), { once: true });
    d.close();
  }));
  await page.keyboard.press("v");
  assert.deepEqual(await activeTool(page), ["btnToolSelect"], "after the dialog closed the keys act again");
  await checkClean(page);
});

test("Ctrl Z and Ctrl Y undo and redo outside fields, not in a field or behind a dialog", async () => {
  const page = await suite.open();
  const key = await page.evaluate(() => zelvoStudioBridge.units()[0].key);
  await waitForPageTimers(page, "the studio following the engine");
  await page.evaluate((k) => document.getElementById("btnSelAll").click(), key);
  await waitForPageTimers(page, "the studio following the engine");
  const all = await count(page);
  assert.notEqual(all, "0");
  await page.evaluate(() => document.activeElement?.blur());

  await clickOn(page, "#studio-gebiete");
  await page.focus("#inpGebName");
  assert.equal(await page.evaluate(() => document.activeElement.id), "inpGebName");
  await page.keyboard.press("Control+Z");
  assert.equal(await count(page), all, "Ctrl Z in a field is the field's");
  await page.evaluate(() => document.getElementById("dlgUnit").showModal());
  await page.keyboard.press("Control+Z");
  assert.equal(await count(page), all, "Ctrl Z behind a dialog does nothing");
  await page.evaluate(() => document.getElementById("dlgUnit").close());
  await page.evaluate(() => document.activeElement?.blur());

  await page.keyboard.press("Control+Z");
  assert.equal(await count(page), "0", "undo");
  await page.keyboard.press("Control+Shift+Y");
  assert.equal(await count(page), all, "redo (Shift makes no difference)");
  await page.keyboard.press("Meta+Z");
  assert.equal(await count(page), "0", "Command works as Ctrl");
  await checkClean(page);
});

// ---- where the shell does nothing -------------------------------------------------------------------

// The page with the body marked `viewer` before any script runs, or with the
// engine's bridge kept out of sight (as `__hiddenBridge`, for the test alone),
// as a page without it.
async function openVariant(kind) {
  const context = await suite.browser.newContext({ viewport: { width: 1200, height: 800 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  await page.addInitScript(trackPageTimers);
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(e.violatedDirective));
  });
  if (kind === "viewer") {
    await page.route("**/index.html", async (route) => {
      const response = await route.fetch();
      const html = (await response.text()).replace("<body>", '<body class="viewer">');
      await route.fulfill({ response, body: html });
    });
  } else {
    await page.addInitScript(() => Object.defineProperty(window, "zelvoStudioBridge", { configurable: true, get: () => undefined, set: (v) => { window.__hiddenBridge = v; } }));
  }
  await page.goto(suite.server.url + "index.html");
  await page.waitForFunction(() => document.readyState === "complete");
  page.problems = problems;
  page.closeAll = () => context.close();
  return page;
}

test("nothing of the shell runs in the viewer", async () => {
  const page = await openVariant("viewer");
  const seen = await page.evaluate(() => ({
    viewer: document.body.classList.contains("viewer"),
    rail: document.getElementById("studioRail").children.length,
    controls: document.getElementById("studioMapControls").children.length,
    legend: document.getElementById("studioAreaLegend").children.length,
    zoom: document.getElementById("zoomBtns").children.length,
    tabs: !!document.getElementById("studioTableTabs"),
    shown: document.querySelectorAll(".studio-visible, .studio-legacy, .studio-collapsed, svg.sicon").length,
    emoji: document.getElementById("btnSoKlick").textContent,
    bg: document.getElementById("selBg").value,
  }));
  assert.deepEqual(seen, { viewer: true, rail: 0, controls: 0, legend: 0, zoom: 2, tabs: false, shown: 0, emoji: "📍 Per Klick auf Karte platzieren", bg: "dark" });
  const before = await page.evaluate(() => document.getElementById("btnToolSelect").classList.contains("active"));
  await page.keyboard.press("v");
  assert.equal(await page.evaluate(() => document.getElementById("btnToolSelect").classList.contains("active")), before, "no shortcut");
  const violations = await page.evaluate(() => window.__violations);
  await page.closeAll();
  assert.deepEqual([...page.problems, ...violations], []);
});

// Without the bridge the panels would stay hidden if the shell did not run.
test("without the engine bridge the shell still builds; the legend shows the rows' meta, Auswahl no row", async () => {
  const page = await openVariant("no bridge");
  const built = await page.evaluate(() => ({
    rail: document.querySelectorAll("#studioRail > button").length,
    shown: [...document.querySelectorAll(".pan.studio-visible")].map((p) => p.id),
    tabs: !!document.getElementById("studioTableTabs"),
    history: typeof window.zelvoStudioHistory,
  }));
  assert.deepEqual(built, { rail: 9, shown: ["panBasis"], tabs: true, history: "undefined" });

  // A territory made through the engine's own controls; the test drives the
  // selection through the hidden bridge, the shell never sees it.
  await page.evaluate(() => {
    const b = window.__hiddenBridge;
    b.selectKeys(b.units().filter((u) => u.key.startsWith("D")).slice(0, 2).map((u) => u.key), "replace");
    document.getElementById("inpGebName").value = "Nord";
    document.getElementById("btnGebCreate").click();
  });
  await waitForPageTimers(page, "the studio following the engine");
  const legend = await page.evaluate(() => ({
    entries: [...document.querySelectorAll("#studioAreaLegend button")].map((b) => [b.querySelector(".label").textContent, b.querySelector(".meta").textContent]),
    row: [document.querySelector("#gebListe .gitem .nm").textContent.trim(), document.querySelector("#gebListe .gitem .meta").textContent.trim()],
  }));
  assert.deepEqual(legend.entries, [legend.row]);

  await page.evaluate(() => window.__hiddenBridge.selectKeys(window.__hiddenBridge.units().slice(0, 3).map((u) => u.key), "add"));
  await page.evaluate(() => document.getElementById("tbTable").click());
  await page.waitForFunction(() => document.querySelector("#utBody .nm"));
  await page.evaluate(() => document.querySelector('#studioTableTabs [data-view="selected"]').click());
  const shownRows = await page.evaluate(() => [...document.querySelectorAll("#utBody tr")].filter((r) => r.querySelector(".nm") && r.style.display !== "none").length);
  assert.equal(shownRows, 0, "no selected names without the bridge");

  await page.keyboard.press("v");
  assert.ok(await page.evaluate(() => document.getElementById("btnToolSelect").classList.contains("active")), "shortcuts work");
  const violations = await page.evaluate(() => window.__violations);
  await page.closeAll();
  assert.deepEqual([...page.problems, ...violations], []);
});
