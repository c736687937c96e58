// The built page: its markup, its scripts and what it loads.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test, startSuite, checkClean, pageDir } from "./harness.js";
import { inlineScripts } from "../../tools/assets/policy.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const IDS = `panBasis selBasis ccD ccA ccC basisInfo panSel btnToolPan btnToolSelect btnToolRect btnSelAll btnSelNone btnSelInv selCount selByBL btnSelBL selByLK btnSelLK selByPLZ btnSelPLZ panGebiete inpGebName inpGebColor btnGebCreate btnGebAddSel btnGebRemoveSel gebListe btnGebZoom btnGebSelect btnGebEdit btnGebDelete btnGebReset panFarben fmEinzel inpFill btnFillSel btnFillAll swatches btnZufall btnNeutral fmVerlauf gradC0 gradC1 gradMin gradMax gradAuto fmCluster clN btnClEqual btnClQuant clRows lineW lineWv lineC lineO selBg panLabel lblGebiet lblWert lblBeschr lblSize lblSizev lblColor lblHalo btnLblReset panStandorte grpListe btnGrpAdd btnGrpEdit btnGrpDel soPlz soName soLon soLat soRadius btnSoAdd btnSoKlick soFilter soCount soListe btnSoZoom btnSoEdit btnSoDel btnSoDelAll soLabels soLegend panLayer lyAqua lyRivers lyRoadsP lyRoadsS lyCities lyCityN lyCityNv lyRoadW lyBLBorder panImport impTabKarte impTabSo impHint impText dropzone impFile btnImport btnVorlage btnVorlageIst btnWerteLeeren btnBeschrLeeren panProjekt builderRow btnDeliverable projEdit btnSave btnLoad loadFile btnNeustart pngScale btnPng btnSvg btnCsvGeb btnCsvSo btnPrint tbFit tbZoomSel tbTable suche tbInfo wasserzeichen map zoomBtns zin zout selRect tooltip ovScale scaleTxt scaleBar ovGrad gradTitle gradBar gradMinL gradMaxL ovCluster clLegend ovLegend soLegendItems tablewrap utFilter utCount utApply utClear utClose unitTable utBody statusbar stBasis stSel stGebiete stStandorte stPos dlgUnit dlgUnitTitle duName duWert duBeschr duFarbe duFarbeAuto duInfo duOk dlgSo dsGruppe dsName dsPlz dsLon dsLat dsRadius dsOk dlgGrp dgName dgSymbol dgFarbe dgSize dgShow dgOk toast`.split(" ");
const FRAME = ["studioRail", "sidebar", "sbHead", "sbBody", "main", "toolbar", "mapwrap", "studioMapControls", "studioSelection", "studioTools", "studioAreaLegend"];

// The markup as shipped, parsed without running its scripts: the later
// scripts regroup, relabel and add to it at start.
// It is kept as window.__shipped for the test's evaluations.
async function loadShippedMarkup(page) {
  await page.evaluate(async () => {
    const html = await (await fetch("index.html")).text();
    window.__shipped = new DOMParser().parseFromString(html, "text/html");
  });
}

test("the page holds every control id in markup order, and the frame's", async () => {
  const page = await suite.open();
  await loadShippedMarkup(page);
  const ids = await page.evaluate(() => [...window.__shipped.querySelectorAll("[id]")].map((e) => e.id));
  assert.deepEqual(ids.filter((id) => !FRAME.includes(id)), IDS);
  for (const id of FRAME) assert.ok(ids.includes(id), id);
  assert.equal(new Set(ids).size, ids.length, "ids are unique");
  await checkClean(page);
});

// [selector, property, value]: markup defaults and texts.
const DEFAULTS = [
  ["#selBasis", "value", "plz2"],
  ["#selBasis", "optionValues", "de bl lk gem plz1 plz2 plz3 plz4 plz5"],
  ["#selBasis option[value=de]", "textContent", "Deutschland – Gesamt (nur Umriss)"],
  ["#selBasis option[value=plz5]", "textContent", "5-stellige Postleitzahlen"],
  ["#ccD", "checked", true], ["#ccA", "checked", true], ["#ccC", "checked", true],
  ["label:has(#ccC)", "textContent", " 🇨🇭 Schweiz & FL"],
  ["#btnToolPan", "title", "Karte verschieben, Klick wählt einzeln aus"],
  ["#btnToolSelect", "textContent", "🖱️ Markieren"],
  ["#btnToolRect", "title", "Rechteck aufziehen zum Auswählen"],
  ["#selCount", "textContent", "0"],
  ["#selByBL option", "textContent", "Bundesland wählen…"],
  ["#selByLK", "value", ""],
  ["#selByPLZ", "placeholder", "PLZ-Bereiche, z.B. 5, 76-79, A-10, CH-8"],
  ["#inpGebColor", "value", "#3d9be9"], ["#inpFill", "value", "#2e5a87"],
  ["#gradC0", "value", "#f2f7fb"], ["#gradC1", "value", "#0b4d8c"], ["#gradAuto", "checked", true],
  ["#clN", "range", "2 9 1 5"],
  ["#lineW", "range", "0 4 0.1 0.8"], ["#lineWv", "textContent", "0.8"], ["#lineC", "value", "#ffffff"],
  ["#lineO", "range", "0.1 1 0.05 0.9"],
  ["#selBg", "optionValues", "dark white paper"], ["#selBg", "value", "dark"],
  ["#lblSize", "range", "5 26 0.5 11"], ["#lblSizev", "textContent", "11"], ["#lblHalo", "checked", true],
  ["#lblGebiet", "checked", false],
  ["#soPlz", "placeholder", "PLZ / A-…/ CH-…"], ["#soLabels", "checked", true], ["#soLegend", "checked", true],
  ["#btnSoKlick", "textContent", "📍 Per Klick auf Karte platzieren"],
  ["#lyCityN", "range", "5 150 5 30"], ["#lyCityNv", "textContent", "30"], ["#lyRoadW", "range", "0.2 3 0.1 0.8"],
  ["#lyAqua", "checked", false], ["#lyBLBorder", "checked", false],
  ["#impTabKarte", "className", "mini active"], ["#impFile", "accept", ".xlsx,.csv,.txt,.tsv"],
  ["#loadFile", "accept", ".json"], ["#pngScale", "value", "2"], ["#pngScale", "optionValues", "1 2 3 4"],
  ["#builderRow", "styleDisplay", "none"],
  ["#dgSymbol", "optionValues", "circle square diamond triangle star pin cross"],
  ["#dgSize", "range", "3 24 0.5 7"], ["#dgShow", "checked", true],
  ["#zin", "title", "Vergrößern"], ["#zout", "textContent", "−"],
  ["#tbFit", "textContent", "🏠 Übersicht"], ["#suche", "placeholder", "🔍 Suche PLZ / Ort / Gebiet…"],
  ["#duWert", "placeholder", "z.B. 12345,67"],
  [".pan", "panelOrder", "panBasis panSel panGebiete panFarben panLabel panStandorte panLayer panImport panProjekt"],
  [".pan[open]", "panelOrder", "panBasis panSel panGebiete"],
  ["[data-close]", "closers", "dlgUnit dlgUnit dlgSo dlgSo dlgGrp dlgGrp"],
];

test("controls carry the markup's texts, ranges and defaults", async () => {
  const page = await suite.open();
  await loadShippedMarkup(page);
  const got = await page.evaluate((cases) => {
    const doc = window.__shipped;
    return cases.map(([sel, prop]) => {
      const el = doc.querySelector(sel);
      if (!el) return "missing";
      switch (prop) {
        case "optionValues": return [...el.options].map((o) => o.value).join(" ");
        case "range": return [el.min, el.max, el.step, el.getAttribute("value")].join(" ");
        case "styleDisplay": return el.style.display;
        case "panelOrder": return [...doc.querySelectorAll(sel)].map((e) => e.id).join(" ");
        case "closers": return [...doc.querySelectorAll(sel)].map((e) => e.dataset.close).join(" ");
        default: return el[prop];
      }
    });
  }, DEFAULTS);
  DEFAULTS.forEach(([sel, prop, want], i) => assert.equal(got[i], want, `${sel} ${prop}`));
  // The scale starts as "100 km" in the markup; the engine sets it for the view.
  assert.match(await page.textContent("#scaleTxt"), /^\d+ k?m$/);
  await checkClean(page);
});

test("two inline scripts, geodata first; no handler attributes; nothing from elsewhere", async () => {
  const html = readFileSync(join(pageDir, "index.html"), "utf8");
  const scripts = inlineScripts(html);
  assert.equal(scripts.length, 2);
  assert.match(scripts[0], /^const RAW=\{"W":/);
  assert.ok(!scripts[0].includes("\n"), "geodata on one line");
  assert.equal((html.match(/<style>/g) || []).length, 1);
  assert.ok(!/<script[^>]*type=["']?module/i.test(html), "no module scripts");
  const page = await suite.open();
  const found = await page.evaluate(() => {
    const handlers = [];
    const urls = [];
    for (const el of document.querySelectorAll("*")) {
      for (const a of el.attributes) {
        if (/^on/i.test(a.name)) handlers.push(`${el.tagName}#${el.id} ${a.name}`);
        if (["src", "href"].includes(a.name)) urls.push(a.value);
      }
    }
    return { handlers, urls };
  });
  assert.deepEqual(found.handlers, []);
  for (const u of found.urls) assert.ok(!/^[a-z]+:\/\//i.test(u) && !u.startsWith("//"), `no other origin: ${u}`);
  for (const p of suite.server.requests) {
    assert.ok(existsSync(join(pageDir, decodeURIComponent(p.slice(1)))), `the page asks only for built files: ${p}`);
  }
  await checkClean(page);
});

test("the served policy blocks a script the page did not ship, and the harness notices", async () => {
  const page = await suite.open();
  const ran = await page.evaluate(async () => {
    const s = document.createElement("script");
    s.textContent = "window.__injected = true";
    document.body.append(s);
    // A fixed wait on purpose: the refused script must not run in this time either.
    await new Promise((r) => setTimeout(r, 50));
    return !!window.__injected;
  });
  assert.equal(ran, false);
  await assert.rejects(checkClean(page), /policy violation|Content Security Policy|Refused/);
});

test("an element with data-close closes its dialog", async () => {
  const page = await suite.open();
  const open = await page.evaluate(() => {
    const out = [];
    for (const id of ["dlgUnit", "dlgSo", "dlgGrp"]) {
      for (const closer of document.querySelectorAll(`[data-close="${id}"]`)) {
        document.getElementById(id).showModal();
        closer.click();
        out.push(document.getElementById(id).open);
      }
    }
    return out;
  });
  assert.deepEqual(open, [false, false, false, false, false, false]);
  await checkClean(page);
});
