// Exports of the panel "Projekt & Export" and the two template buttons: the
// files handed to the global `o` (captured by replacing it), their names,
// contents read back independently, the project file round trip, print,
// and the deliverable button with a fake host bridge.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { makeTerritory, setField } from "./actions.js";
import { isExportFileName } from "../../src/engine/io/filename.js";
import { createPlzLookup } from "../../src/engine/state/lookup.js";
import { setData, unitData, territoryData } from "../../src/engine/state/unit-data.js";
import { addGroup, addSite } from "../../src/engine/state/sites.js";
import { validateState } from "../../src/engine/state/validate.js";

const raw = builtRaw();
const lookup = createPlzLookup(raw);
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const click = (page, id) => page.evaluate((id) => document.getElementById(id).click(), id);
// The captured state in the working form of the state core (the snapshot
// writes unit data compactly).
const state = async (page) => validateState(await page.evaluate(() => zelvoStudioBridge.capture().state), lookup);
const stateText = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture().state));

/** Replaces `o` after the engine's start: the engine must look it up at each export. */
async function recordFiles(page) {
  await page.evaluate(() => {
    window.__files = [];
    globalThis.o = (name, blob) => {
      window.__files.push({ name, blob });
    };
  });
}

/** Clicks an export button and returns the next file handed to `o`: name, type, bytes. */
async function exportFile(page, id) {
  const n = await page.evaluate(() => window.__files.length);
  await click(page, id);
  await page.waitForFunction((n) => window.__files.length > n, n, { timeout: 30000 });
  const f = await page.evaluate(async (n) => {
    const { name, blob } = window.__files[n];
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let bin = "";
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { name, type: blob.type, isBlob: blob instanceof Blob, base64: btoa(bin) };
  }, n);
  return { ...f, bytes: Buffer.from(f.base64, "base64") };
}


/** Puts window.__pngContext(base64) into the page: the PNG decoded onto a canvas, whose 2D context it gives. */
const installPngReader = (page) =>
  page.evaluate(() => {
    window.__pngContext = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bmp = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const c = document.createElement("canvas");
      c.width = bmp.width;
      c.height = bmp.height;
      const ctx = c.getContext("2d", { willReadFrequently: true });
      ctx.drawImage(bmp, 0, 0);
      return ctx;
    };
  });

const germanUnits = (page, n) =>
  page.evaluate((n) => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, n).map((u) => u.key), n);

/** A state with values, a territory and sites, put in through restore. */
async function filledState(page) {
  const [a, b, c, d] = await germanUnits(page, 4);
  await makeTerritory(page, [c, d], 'Nord <&> "Ost"', "#ff0000");
  let s = await state(page);
  s = setData(s, a, { wert: 1234.5, beschreibung: "Kunde; A", farbe: "#00ff00" });
  s = setData(s, b, { wert: -2 });
  s = setData(s, "G:1", { wert: 7 });
  s = addGroup(s, { name: "Filialen" }).state;
  s = addSite(s, { g: 1, plzKey: "D10115", name: "Berlin Mitte", radius: 12.5 }).state;
  s = addSite(s, { g: 1, lon: 13.4, lat: 52.52, name: "Punkt" }).state;
  await page.evaluate((s) => zelvoStudioBridge.restore({ state: s, auswahl: [] }), s);
  return { units: [a, b], territory: "G:1", state: await state(page) };
}

// Semicolon CSV with quotes, as the engine writes it (BOM, CR LF).
function parseCsv(text) {
  assert.equal(text[0], "\ufeff", "byte-order mark");
  const rows = [];
  let row = [], cell = "", quoted = false;
  for (let i = 1; i < text.length; i++) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"' && text[i + 1] === '"') (cell += '"'), i++;
      else if (ch === '"') quoted = false;
      else cell += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ";") row.push(cell), (cell = "");
    else if (ch === "\r" && text[i + 1] === "\n") {
      row.push(cell), rows.push(row), (row = []), (cell = ""), i++;
    } else cell += ch;
  }
  return rows;
}
const germanNumber = (v) => (v === null || v === undefined ? "" : String(v).replace(".", ","));
const display = (key) => (key[0] === "A" ? "A-" + key.slice(1) : key[0] === "C" ? "CH-" + key.slice(1) : key.slice(1));
// Postal keys are written as users write them, other unit keys as they are.
const written = (key) => (/^(D\d{5}|[AC]\d{4})$/.test(key) ? display(key) : key);

test("every export passes o under a name of the rule; the empty template's name is exact; o is looked up at each call", async () => {
  const page = await suite.open();
  await recordFiles(page);
  // [button, extension, blob type]
  const cases = [
    ["btnPng", "png", "image/png"],
    ["btnSvg", "svg", "image/svg+xml"],
    ["btnCsvGeb", "csv", "text/csv;charset=utf-8"],
    ["btnCsvSo", "csv", "text/csv;charset=utf-8"],
    ["btnSave", "json", "application/json"],
    ["btnVorlage", "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"],
    ["btnVorlageIst", "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"],
  ];
  const names = new Set();
  for (const [id, ext, type] of cases) {
    const f = await exportFile(page, id);
    assert.equal(f.isBlob, true, id);
    assert.equal(isExportFileName(f.name), true, `${id}: ${f.name}`);
    assert.ok(f.name.endsWith("." + ext), `${id}: ${f.name}`);
    assert.equal(f.type, type, id);
    assert.ok(f.bytes.length > 0, id);
    names.add(f.name);
  }
  const files = await page.evaluate(() => window.__files.map((f) => f.name));
  assert.equal(files[5], "Zelvo_Importvorlage.xlsx");
  assert.equal(files.filter((n) => n === "Zelvo_Importvorlage.xlsx").length, 1, "the pre-filled template is named otherwise");
  await checkClean(page);
});

test("the engine's own o starts a browser download under the file's name", async () => {
  const page = await suite.open();
  const [download] = await Promise.all([page.waitForEvent("download"), click(page, "btnCsvSo")]);
  assert.equal(isExportFileName(download.suggestedFilename()), true);
  assert.match(download.suggestedFilename(), /^Zelvo_Standorte_.*\.csv$/);
  const text = readFileSync(await download.path(), "utf8");
  assert.match(text, /^\ufeffGruppe;PLZ;Name/);
  await checkClean(page);
});

test("PNG: the map element's size times pngScale, the current view with its background and fills", async () => {
  const page = await suite.open({ width: 1200, height: 800 });
  await recordFiles(page);
  const keys = await germanUnits(page, 3);
  await makeTerritory(page, keys, "Rot", "#ff0000");
  const plzs = (await state(page)).gebiete[0].plzs;
  // The territory's largest postal area: its label point lies well inside the territory.
  const inside = plzs.reduce((a, b) => (raw.plz[b][4] > raw.plz[a][4] ? b : a));
  const outsideKey = Object.keys(raw.plz).find((k) => k.startsWith("D") && !plzs.includes(k) && raw.plz[k][4] > 150);
  // [scale, background, expected background pixel]
  const cases = [
    [1, "dark", null],
    [3, "white", [255, 255, 255]],
  ];
  for (const [scale, bg, bgPixel] of cases) {
    await page.evaluate(({ scale, bg }) => {
      const sel = document.getElementById("pngScale");
      sel.value = String(scale);
      sel.dispatchEvent(new Event("change", { bubbles: true }));
      const b = document.getElementById("selBg");
      b.value = bg;
      b.dispatchEvent(new Event("change", { bubbles: true }));
    }, { scale, bg });
    const f = await exportFile(page, "btnPng");
    await installPngReader(page);
    const probe = await page.evaluate(async ({ base64, points }) => {
      const ctx = await window.__pngContext(base64);
      const bmp = ctx.canvas;
      const svg = document.getElementById("map");
      const r = svg.getBoundingClientRect();
      const [vx, vy, vw] = svg.getAttribute("viewBox").split(" ").map(Number);
      const sx = bmp.width / r.width;
      const at = ([x, y]) => Array.from(ctx.getImageData(Math.round(((x - vx) / vw) * r.width * sx), Math.round(((y - vy) / vw) * r.width * sx), 1, 1).data);
      const units = getComputedStyle(svg.querySelector("g.units")).fill;
      return { width: bmp.width, height: bmp.height, mapW: r.width, mapH: r.height, pixels: points.map(at), corner: at([vx + 1, vy + 1]), neutral: units };
    }, { base64: f.base64, points: [raw.plz[inside][5], raw.plz[outsideKey][5]] });
    assert.equal(probe.width, Math.round(probe.mapW) * scale, `width at ${scale}×`);
    assert.equal(probe.height, Math.round(probe.mapH) * scale, `height at ${scale}×`);
    const near = (px, rgb, what) => assert.ok(rgb.every((v, i) => Math.abs(px[i] - v) <= 12), `${what}: ${px} ≉ ${rgb}`);
    near(probe.pixels[0], [255, 0, 0], `territory fill at ${scale}×`);
    const neutral = probe.neutral.match(/\d+/g).slice(0, 3).map(Number);
    near(probe.pixels[1], neutral, `neutral unit fill at ${scale}×`);
    if (bgPixel) near(probe.corner, bgPixel, "background");
    if (scale === 3) {
      mkdirSync("build/tmp", { recursive: true });
      writeFileSync("build/tmp/exports-test-map.png", f.bytes);
    }
  }
  await checkClean(page);
});

test("SVG: well-formed XML with the view, a background, one path per drawn unit, the territory shapes, texts escaped", async () => {
  const page = await suite.open();
  await recordFiles(page);
  await filledState(page);
  // A user text with markup and characters XML cannot hold, as a label would carry it.
  await page.evaluate(() => {
    const t = document.createElementNS("http://www.w3.org/2000/svg", "text");
    t.setAttribute("x", "40000");
    t.setAttribute("y", "50000");
    t.setAttribute("data-note", 'a"<&>b');
    t.textContent = 'Kunde <b>&"x"\u0001</b>';
    document.querySelector("#map g.labels").append(t);
  });
  const f = await exportFile(page, "btnSvg");
  const r = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, "image/svg+xml");
    const root = doc.documentElement;
    const units = doc.querySelectorAll("g.units > path[data-k]");
    return {
      error: doc.querySelector("parsererror")?.textContent ?? null,
      root: root.localName,
      ns: root.namespaceURI,
      viewBox: root.getAttribute("viewBox"),
      firstFill: root.firstElementChild.localName + " " + root.firstElementChild.getAttribute("fill"),
      units: [...units].map((p) => p.getAttribute("data-k")),
      unitsWithD: [...units].filter((p) => (p.getAttribute("d") || "").startsWith("M")).length,
      terr: [...doc.querySelectorAll("g.terr > path")].map((p) => [p.getAttribute("data-k"), p.getAttribute("fill")]),
      text: [...doc.querySelectorAll("text")].map((t) => t.textContent),
      note: doc.querySelector("text[data-note]")?.getAttribute("data-note"),
      styleAttrs: doc.querySelectorAll("[style], [class~=sel]").length,
      unitsStroke: doc.querySelector("g.units").getAttribute("stroke"),
      expectedUnits: zelvoStudioBridge.units().map((u) => u.key),
      mapViewBox: document.getElementById("map").getAttribute("viewBox"),
    };
  }, f.bytes.toString("utf8"));
  assert.equal(r.error, null);
  assert.deepEqual([r.root, r.ns], ["svg", "http://www.w3.org/2000/svg"]);
  assert.deepEqual(r.viewBox.split(" ").map(Number), r.mapViewBox.split(" ").map(Number));
  assert.match(r.firstFill, /^rect #[0-9a-f]{6}$/);
  assert.deepEqual(r.units, r.expectedUnits, "one path per drawn unit, in map order");
  assert.equal(r.unitsWithD, r.units.length);
  assert.deepEqual(r.terr, [["G:1", "#ff0000"]]);
  assert.ok(r.text.includes('Kunde <b>&"x"</b>'), "the text as text, the control character left out");
  assert.equal(r.note, 'a"<&>b');
  assert.equal(r.styleAttrs, 0, "no style attributes, no selection highlight");
  assert.equal(r.unitsStroke, "#ffffff", "the line colour travels as an attribute");
  await checkClean(page);
});

test("the two CSV tables hold the rows of the state", async () => {
  const page = await suite.open();
  await recordFiles(page);
  const { state: s } = await filledState(page);
  const units = await page.evaluate(() => zelvoStudioBridge.units().map((u) => ({ ...u, plzs: zelvoStudioBridge.unitPlzs(u.key) })));

  const area = parseCsv((await exportFile(page, "btnCsvGeb")).bytes.toString("utf8"));
  assert.deepEqual(area[0].slice(0, 7), ["PLZ", "Name", "Typ", "Gebiet", "Wert", "Beschreibung", "Farbe"]);
  const expected = [
    ...units.map((u) => {
      const d = unitData(s, u.key, u.plzs);
      return [written(u.key), u.name, "Fläche", "", germanNumber(d.wert), d.beschreibung, d.farbe, String(u.plzs.length)];
    }),
    ...s.gebiete.map((t) => {
      const d = territoryData(s, t);
      return ["G:" + t.id, t.name, "Gebiet", t.name, germanNumber(d.wert), d.beschreibung, d.farbe, String(t.plzs.length)];
    }),
  ];
  assert.deepEqual(area.slice(1).map((r) => [...r.slice(0, 7), r[8]]), expected);
  assert.equal(area.at(-1)[9], s.gebiete[0].plzs.map(display).join(", "));

  const sites = parseCsv((await exportFile(page, "btnCsvSo")).bytes.toString("utf8"));
  assert.deepEqual(sites[0].slice(0, 6), ["Gruppe", "PLZ", "Name", "Längengrad", "Breitengrad", "Radius (km)"]);
  const groups = new Map(s.gruppen.map((g) => [g.id, g.name]));
  assert.deepEqual(
    sites.slice(1).map((r) => r.slice(0, 6)),
    s.orte.map((o) => [groups.get(o.g), o.plz, o.name, germanNumber(o.lon), germanNumber(o.lat), germanNumber(o.radius)]),
  );
  await checkClean(page);
});

test("Save, Neustart, Load gives the same state; bad project files change nothing and say why", async () => {
  const page = await suite.open();
  page.on("dialog", (d) => d.accept());
  await recordFiles(page);
  await filledState(page);
  await page.evaluate(() => {
    const s = document.getElementById("selBasis");
    s.value = "plz3";
    s.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const saved = await stateText(page);
  const file = await exportFile(page, "btnSave");
  await click(page, "btnNeustart");
  await page.waitForFunction(() => zelvoStudioBridge.capture().state.gebiete.length === 0);
  assert.notEqual(await stateText(page), saved);

  await page.setInputFiles("#loadFile", { name: file.name, mimeType: "application/json", buffer: file.bytes });
  await page.waitForFunction((t) => JSON.stringify(zelvoStudioBridge.capture().state) === t, saved, { timeout: 10000 });
  assert.equal(await page.inputValue("#selBasis"), "plz3", "the controls follow the loaded state");
  assert.equal(await page.locator('#map path[data-k="G:1"]').count(), 1);
  assert.doesNotMatch(await page.textContent("#toast"), /fehl/i);

  // [what, file text, part of the notice]
  const good = JSON.parse(file.bytes.toString("utf8"));
  const bad = [
    ["no JSON", "{nicht json", "kein lesbares JSON"],
    ["other JSON", JSON.stringify({ state: good.state }), "keine Zelvo-Projektdatei"],
    ["newer version", JSON.stringify({ ...good, version: 99 }), "neueren Programmversion"],
    ["unusable state", JSON.stringify({ ...good, state: { ...good.state, basis: "plz9" } }), "nicht geladen"],
  ];
  for (const [what, text, notice] of bad) {
    await page.setInputFiles("#loadFile", { name: "Zelvo_x.json", mimeType: "application/json", buffer: Buffer.from(text) });
    await page.waitForFunction((n) => document.getElementById("toast").textContent.includes(n), notice, { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.getElementById("toast").classList.contains("err")), true, what);
    assert.equal(await stateText(page), saved, `${what}: the working state stays`);
  }
  await checkClean(page);
});

test("the pre-filled template, edited and imported again, brings the values back to the same units", async () => {
  const { read, utils, write } = await import("@e965/xlsx");
  const page = await suite.open();
  await recordFiles(page);
  const { units: [a, b], state: before } = await filledState(page);
  const unitCount = await page.evaluate(() => zelvoStudioBridge.units().length);

  const empty = read((await exportFile(page, "btnVorlage")).bytes, { type: "buffer" });
  assert.deepEqual(empty.SheetNames, ["Karte", "Standorte"]);
  assert.equal(utils.sheet_to_json(empty.Sheets.Karte, { header: 1 }).length, 1, "headings only");

  const f = await exportFile(page, "btnVorlageIst");
  const wb = read(f.bytes, { type: "buffer" });
  const karte = utils.sheet_to_json(wb.Sheets.Karte, { header: 1, defval: "" });
  assert.equal(karte.length, 1 + unitCount + before.gebiete.length, "a row per unit and territory");
  assert.equal(utils.sheet_to_json(wb.Sheets.Standorte, { header: 1 }).length, 1 + before.orte.length, "a row per site");
  const row = (key) => karte.findIndex((r) => r[0] === key);
  karte[row(a)][2] = 99;
  karte[row(b)][2] = "12,5";
  karte[row("G:1")][2] = 3;
  karte[row("G:1")][3] = "neu beschrieben";
  wb.Sheets.Karte = utils.aoa_to_sheet(karte);
  const edited = Buffer.from(write(wb, { type: "buffer", bookType: "xlsx" }));

  const unchanged = await stateText(page);
  await page.setInputFiles("#impFile", { name: "Zelvo_bearbeitet.xlsx", mimeType: "application/octet-stream", buffer: edited });
  await page.waitForFunction((t) => JSON.stringify(zelvoStudioBridge.capture().state) !== t, unchanged, { timeout: 10000 });
  const after = await state(page);
  const plzsOf = new Map(await page.evaluate(() => zelvoStudioBridge.units().map((u) => [u.key, zelvoStudioBridge.unitPlzs(u.key)])));
  assert.equal(unitData(after, a, plzsOf.get(a)).wert, 99);
  assert.equal(unitData(after, b, plzsOf.get(b)).wert, 12.5);
  assert.equal(territoryData(after, after.gebiete[0]).wert, 3);
  assert.equal(territoryData(after, after.gebiete[0]).beschreibung, "neu beschrieben");
  assert.deepEqual(after.gebiete.map((t) => t.plzs), before.gebiete.map((t) => t.plzs), "territories unchanged");
  assert.equal(after.orte.length, before.orte.length, "sites matched, not doubled");
  await checkClean(page);
});

test("print calls the global print at the moment of the click", async () => {
  const page = await suite.open();
  await page.evaluate(() => {
    window.__printed = 0;
    globalThis.print = () => window.__printed++;
  });
  await click(page, "btnPrint");
  assert.equal(await page.evaluate(() => window.__printed), 1);
  await checkClean(page);
});

test("without the host bridge the deliverable block stays hidden", async () => {
  const page = await suite.open();
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("builderRow")).display), "none");
  await checkClean(page);
});

test("with the host bridge: the deliverable block shows, the button bakes the map state and reports the host's answer", async () => {
  const page = await suite.open();
  await page.addInitScript(() => {
    window.__calls = [];
    // The version dialog's questions get a host's plain answers; only the
    // deliverable is recorded and settled by the test.
    const plain = { app_version: "1.0.14", check_updates: null };
    window.zelvoHost = {
      invoke(command, args) {
        if (command in plain) return Promise.resolve(plain[command]);
        window.__calls.push([command, args]);
        return new Promise((resolve, reject) => (window.__settle = { resolve, reject }));
      },
    };
  });
  await page.reload();
  await page.waitForFunction(() => !!window.zelvoStudioBridge);
  // (panProjekt itself starts closed; the block's own display is what the engine sets)
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.getElementById("builderRow")).display), "none");
  // "<!--<script>" would keep a script element open past its "</script>".
  const name = "Nord <!--<script></script><b>";
  await makeTerritory(page, await germanUnits(page, 2), name, "#ff0000");

  // [how the host settles, value, expected notice, error style]
  const cases = [
    ["resolve", "/home/nutzer/Zelvo_Karte.html", "Deliverable gespeichert: /home/nutzer/Zelvo_Karte.html", false],
    ["resolve", null, "", false],
    ["reject", "Unerwarteter Pfadtyp: file:///x", "Unerwarteter Pfadtyp: file:///x", true],
  ];
  for (const [i, [how, value, notice, isError]] of cases.entries()) {
    await page.evaluate(() => (document.getElementById("toast").textContent = ""));
    await click(page, "btnDeliverable");
    assert.equal(await page.evaluate(() => document.getElementById("btnDeliverable").disabled), true, "disabled while pending");
    await click(page, "btnDeliverable");
    assert.equal(await page.evaluate(() => window.__calls.length), i + 1, "a click while pending bakes nothing more");
    await page.evaluate(({ how, value }) => window.__settle[how](value), { how, value });
    await page.waitForFunction(() => !document.getElementById("btnDeliverable").disabled);
    assert.equal(await page.textContent("#toast"), notice, `${how} ${value}`);
    if (notice) assert.equal(await page.evaluate(() => document.getElementById("toast").classList.contains("err")), isError);
  }
  const [command, args] = await page.evaluate(() => window.__calls[0]);
  assert.equal(command, "export_deliverable");
  assert.deepEqual(Object.keys(args), ["stateJson"]);
  assert.equal(typeof args.stateJson, "string");
  const baked = JSON.parse(args.stateJson);
  assert.deepEqual(baked.state, await page.evaluate(() => zelvoStudioBridge.capture().state));
  assert.equal(baked.state.gebiete[0].name, name, "the text as it is");
  await checkClean(page);

  // Baked as the host bakes it ("</" -> "<\/") into a script element: the
  // state arrives whole and the next script of the page still runs.
  const viewer = await suite.browser.newPage();
  await viewer.setContent(`<script>window.B=${args.stateJson.replaceAll("</", "<\\/")};</script><script>window.after=1</script>`);
  assert.deepEqual(await viewer.evaluate(() => [window.B?.state.gebiete[0].name, window.after]), [name, 1]);
  await viewer.close();
});

// ---- legends in the images ----

const chooseMode = (page, mode) =>
  page.evaluate((mode) => {
    const r = document.querySelector(`input[name=fm][value=${mode}]`);
    r.checked = true;
    r.dispatchEvent(new Event("change", { bubbles: true }));
  }, mode);

/** Values on German units, two territories, a site group with a site: what the legends list. */
async function legendFixture(page) {
  const keys = await germanUnits(page, 30);
  await makeTerritory(page, keys.slice(0, 2), "Nord <&> Ost", "#e4572e");
  await makeTerritory(page, keys.slice(2, 4), "Süd „West“", "#29a36a");
  let s = await state(page);
  keys.slice(4).forEach((k, i) => (s = setData(s, k, { wert: 1000 + 250 * i })));
  s = addGroup(s, { name: "Filialen <Nord>" }).state;
  s = addSite(s, { g: 1, plzKey: "D10115", name: "Berlin" }).state;
  await page.evaluate((s) => zelvoStudioBridge.restore({ state: s, auswahl: [] }), s);
}

/** What the screen's legends show, read from their elements; null for a legend not shown. */
const screenLegends = (page) =>
  page.evaluate(() => {
    const shown = (id) => {
      const el = document.getElementById(id);
      return !!el && !el.hidden && el.getClientRects().length > 0 && getComputedStyle(el).display !== "none" && !!el.firstElementChild;
    };
    const texts = (el, sel) => [...el.querySelectorAll(sel)].map((e) => e.textContent.trim());
    const colours = (el, sel) => [...el.querySelectorAll(sel)].map((e) => getComputedStyle(e).backgroundColor);
    const $ = (id) => document.getElementById(id);
    return {
      ovGrad: shown("ovGrad") ? { texts: [$("gradTitle").textContent, $("gradMinL").textContent, $("gradMaxL").textContent] } : null,
      ovCluster: shown("ovCluster") ? { texts: ["Wert-Klassen", ...texts($("clLegend"), ".ci")], colours: colours($("clLegend"), ".cb") } : null,
      studioAreaLegend: shown("studioAreaLegend")
        ? { texts: ["Gebiete", ...texts($("studioAreaLegend"), ".label"), ...texts($("studioAreaLegend"), ".meta")], colours: colours($("studioAreaLegend"), ".dot") }
        : null,
      ovLegend: shown("ovLegend") ? { texts: ["Standorte", ...texts($("soLegendItems"), ".li span")], colours: [...$("soLegendItems").querySelectorAll("path")].map((p) => p.getAttribute("fill")) } : null,
    };
  });

/** The legend groups of an SVG export: texts in order, fills, the box in image pixels. */
const svgLegends = (page, text) =>
  page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, "image/svg+xml");
    const error = doc.querySelector("parsererror")?.textContent ?? null;
    const legends = {};
    for (const g of doc.querySelectorAll("g.legend")) {
      const [x, y] = g.getAttribute("transform").match(/-?[\d.]+/g).map(Number);
      const frame = g.querySelector(":scope > rect");
      legends[g.getAttribute("data-legend")] = {
        texts: [...g.querySelectorAll("text")].map((t) => [...t.childNodes].filter((n) => n.nodeType === 3).map((n) => n.data).join("")),
        fills: [...g.querySelectorAll("circle, rect[rx='3']:not([fill^=url]), path")].map((e) => e.getAttribute("fill")),
        stops: [...g.querySelectorAll("stop")].map((e) => e.getAttribute("stop-color")),
        corner: g.getAttribute("data-corner"),
        box: [x, y, x + Number(frame.getAttribute("width")), y + Number(frame.getAttribute("height"))],
        frameFill: frame.getAttribute("fill"),
      };
    }
    return { error, legends };
  }, text);

const rgbHex = (c) => "#" + c.match(/\d+/g).slice(0, 3).map((v) => Number(v).toString(16).padStart(2, "0")).join("");

test("SVG: the legends the screen shows, with their texts as text, their colours and order; none that the screen hides", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  await recordFiles(page);
  await legendFixture(page);
  // [what, colour mode, site legend ticked, legends expected]
  const cases = [
    ["gradient", "verlauf", true, ["ovGrad", "studioAreaLegend", "ovLegend"]],
    ["classes, site legend off", "cluster", false, ["ovCluster", "studioAreaLegend"]],
    ["single colours", "einzel", true, ["studioAreaLegend", "ovLegend"]],
  ];
  for (const [what, mode, siteLegend, expected] of cases) {
    await chooseMode(page, mode);
    await page.evaluate((on) => {
      const box = document.getElementById("soLegend");
      box.checked = on;
      box.dispatchEvent(new Event("change", { bubbles: true }));
    }, siteLegend);
    const screen = await screenLegends(page);
    assert.deepEqual(Object.keys(screen).filter((id) => screen[id]).sort(), [...expected].sort(), `${what}: the screen's legends`);
    const f = await exportFile(page, "btnSvg");
    const text = f.bytes.toString("utf8");
    const { error, legends } = await svgLegends(page, text);
    assert.equal(error, null, what);
    assert.deepEqual(Object.keys(legends).sort(), [...expected].sort(), what);
    // Texts in the screen's order (the area legend: names, then their figures in the same order).
    const inOrder = (id, texts) => assert.deepEqual(legends[id].texts.filter((t) => texts.includes(t)), texts, `${what}: ${id}`);
    if (screen.ovGrad) {
      inOrder("ovGrad", screen.ovGrad.texts);
      const stops = legends.ovGrad.stops;
      assert.deepEqual([stops[0], stops.at(-1)], ["#f2f7fb", "#0b4d8c"], "the gradient's two ends");
    }
    if (screen.ovCluster) {
      inOrder("ovCluster", screen.ovCluster.texts);
      assert.deepEqual(legends.ovCluster.fills, screen.ovCluster.colours.map(rgbHex), "a box per class in its colour");
    }
    const area = screen.studioAreaLegend;
    const names = (await state(page)).gebiete.map((t) => t.name);
    assert.deepEqual(area.texts.slice(1, 3), names, "the territories' names on screen");
    inOrder("studioAreaLegend", ["Gebiete", ...names]);
    assert.deepEqual(legends.studioAreaLegend.fills, area.colours.map(rgbHex), "a dot per territory in its colour");
    assert.ok(text.includes("Nord &lt;&amp;&gt; Ost"), "names escaped in the file text");
    if (screen.ovLegend) {
      assert.deepEqual(screen.ovLegend.texts, ["Standorte", "Filialen <Nord>", "1"]);
      inOrder("ovLegend", screen.ovLegend.texts);
      assert.deepEqual(legends.ovLegend.fills, screen.ovLegend.colours, "the group's symbol in its colour");
    }
    // Every legend inside the image, none over another.
    const boxes = Object.values(legends).map((l) => l.box);
    const size = await page.evaluate(() => {
      const r = document.getElementById("map").getBoundingClientRect();
      return [Math.round(r.width), Math.round(r.height)];
    });
    for (const b of boxes) assert.ok(b[0] >= 0 && b[1] >= 0 && b[2] <= size[0] && b[3] <= size[1], `${what}: ${b} inside ${size}`);
    for (const [i, a] of boxes.entries()) {
      for (const b of boxes.slice(i + 1)) assert.ok(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1], `${what}: ${a} apart from ${b}`);
    }
  }
  await checkClean(page);
});

/** The pixels of a PNG export in boxes [x0, y0, x1, y1] of image pixels: [r, g, b] each, row by row. */
async function pngPixels(page, base64, boxes) {
  await installPngReader(page);
  return page.evaluate(async ({ base64, boxes }) => {
    const ctx = await window.__pngContext(base64);
    return boxes.map(([x0, y0, x1, y1]) => {
      const d = ctx.getImageData(x0, y0, x1 - x0, y1 - y0).data;
      const out = [];
      for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
      return { w: x1 - x0, pixels: out };
    });
  }, { base64, boxes });
}

test("PNG: each legend's corner holds the legend: its frame, dark text, the gradient's ends, the territories' dots", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  await recordFiles(page);
  await legendFixture(page);
  await chooseMode(page, "verlauf");
  const scale = 2;
  await setField(page, "pngScale", String(scale));
  const { legends } = await svgLegends(page, (await exportFile(page, "btnSvg")).bytes.toString("utf8"));
  const png = await exportFile(page, "btnPng");
  const ids = Object.keys(legends);
  assert.deepEqual(ids.sort(), ["ovGrad", "ovLegend", "studioAreaLegend"]);
  const boxes = ids.map((id) => legends[id].box.map((v, i) => Math.round(v * scale) + (i < 2 ? 2 : -2)));
  const read = await pngPixels(page, png.base64, boxes);
  const near = (px, hex, tol = 24) => [1, 3, 5].every((i, j) => Math.abs(px[j] - parseInt(hex.slice(i, i + 2), 16)) <= tol);
  const dark = (px) => px[0] + px[1] + px[2] < 3 * 110;
  for (const [i, id] of ids.entries()) {
    const { pixels } = read[i];
    const frame = pixels.filter((p) => near(p, legends[id].frameFill, 16)).length / pixels.length;
    assert.ok(frame > 0.4, `${id}: ${Math.round(frame * 100)} % in the frame's colour`);
    assert.ok(pixels.filter(dark).length > 40 * scale, `${id}: its text drawn`);
  }
  // Colours of the swatches somewhere in their legend's box.
  const holds = (id, hex) => read[ids.indexOf(id)].pixels.some((p) => near(p, hex, 10));
  const ends = legends.ovGrad.stops;
  assert.ok(holds("ovGrad", ends[0]) && holds("ovGrad", ends.at(-1)), "both ends of the gradient");
  for (const fill of legends.studioAreaLegend.fills) assert.ok(holds("studioAreaLegend", fill), `the dot ${fill}`);
  assert.ok(holds("ovLegend", legends.ovLegend.fills[0]), "the site group's symbol");
  mkdirSync("build/tmp", { recursive: true });
  writeFileSync("build/tmp/exports-test-legends.png", png.bytes);
  await checkClean(page);
});

test("a legend leaves its screen corner for the corner where it covers the least of the drawn units", async () => {
  const page = await suite.open({ width: 1400, height: 900 });
  await recordFiles(page);
  const keys = await germanUnits(page, 40);
  let s = await state(page);
  keys.forEach((k, i) => (s = setData(s, k, { wert: i })));
  await page.evaluate((s) => zelvoStudioBridge.restore({ state: s, auswahl: [] }), s);
  await chooseMode(page, "verlauf");
  // The coast from Kiel to Stralsund: land below, the Baltic Sea above.
  await page.evaluate(() => zelvoStudioBridge.zoomToPlz(["D24103", "D18435"]));
  const { legends } = await svgLegends(page, (await exportFile(page, "btnSvg")).bytes.toString("utf8"));
  assert.deepEqual(Object.keys(legends), ["ovGrad"]);
  const { box, corner } = legends.ovGrad;
  // The share of each corner's box over a drawn unit, sampled on a grid with the paths' own fill test.
  const covered = await page.evaluate(({ w, h }) => {
    const svg = document.getElementById("map");
    const r = svg.getBoundingClientRect();
    const [vx, vy, vw] = svg.getAttribute("viewBox").split(" ").map(Number);
    const upp = vw / Math.round(r.width);
    const W = Math.round(r.width), H = Math.round(r.height), m = 12;
    const paths = [...svg.querySelectorAll("g.units > path, g.terr > path")];
    const out = {};
    for (const c of ["tl", "tr", "bl", "br"]) {
      const x0 = c[1] === "l" ? m : W - m - w, y0 = c[0] === "t" ? m : H - m - h;
      let hit = 0, n = 0;
      for (let i = 0; i < 12; i++) {
        for (let j = 0; j < 6; j++, n++) {
          const p = new DOMPoint(vx + (x0 + ((i + 0.5) * w) / 12) * upp, vy + (y0 + ((j + 0.5) * h) / 6) * upp);
          if (paths.some((q) => q.isPointInFill(p))) hit++;
        }
      }
      out[c] = hit / n;
    }
    return out;
  }, { w: box[2] - box[0], h: box[3] - box[1] });
  assert.ok(covered.bl > 0.5, `the fixture: land under the screen corner (${JSON.stringify(covered)})`);
  assert.notEqual(corner, "bl");
  assert.ok(covered[corner] <= Math.min(...Object.values(covered)) + 0.1, `${corner} is among the freest: ${JSON.stringify(covered)}`);
  await checkClean(page);
});
