// The export bridge and the print hold in the real built page: a stand-in
// host bridge, installed before the page's scripts, records every
// save_export_file call and answers as each test says; files that stay in
// the browser are caught as playwright downloads.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test, startSuite, checkClean, resizeAndWaitForLayout } from "./harness.js";
import { clickId, recordNotices, makeTerritory } from "./actions.js";

let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const DOWNLOAD_STARTED = "Download gestartet – Datei im Downloadordner prüfen.";
// The same instant in every page, so that names and contents that carry
// the date agree between the host page and the plain one.
const NOW = new Date("2026-05-04T10:20:30Z");
// Every export button with the file it makes.
const EXPORTS = ["btnPng", "btnSvg", "btnCsvGeb", "btnCsvSo", "btnSave", "btnVorlage", "btnVorlageIst"];

/**
 * Runs before the page's scripts: the page's own print is a stub (headless
 * printing would block), and with `host` a host bridge whose
 * save_export_file answers through window.__answer(args): {resolve},
 * {reject} or {hold} (settled later through window.__pending).
 */
function initPage(host) {
  window.__printed = 0;
  window.print = () => {
    window.__printed++;
  };
  if (!host) return;
  window.__calls = [];
  window.__pending = [];
  window.__answer = (args) => ({ resolve: "/home/nutzer/Exporte/" + args.filename });
  window.zelvoHost = {
    invoke(command, args) {
      // Other scripts of the page may ask the host too; those get the
      // answers of a host without news.
      if (command !== "save_export_file") return Promise.resolve(command === "app_version" ? "1.0.0" : null);
      window.__calls.push({ command, args });
      const a = window.__answer(args);
      if ("hold" in a) return new Promise((resolve, reject) => window.__pending.push({ args, resolve, reject }));
      return "reject" in a ? Promise.reject(a.reject) : Promise.resolve(a.resolve);
    },
  };
}

async function openPage({ host = false, init = initPage } = {}) {
  const page = await suite.open();
  await page.clock.setFixedTime(NOW);
  await page.addInitScript(init, host);
  await page.reload();
  await page.waitForFunction(() => !!window.zelvoStudioBridge, null, { timeout: 15000 });
  await recordNotices(page);
  // Some content for every file: a territory, a site group with a site.
  const keys = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(0, 2).map((u) => u.key));
  await makeTerritory(page, keys, "Nord", "#ff0000");
  await page.evaluate(() => (window.__notes = []));
  return page;
}

const notes = (page) => page.evaluate(() => window.__notes);
const calls = (page) => page.evaluate(() => window.__calls);
const toast = (page) => page.evaluate(() => ({ text: document.getElementById("toast").textContent, err: document.getElementById("toast").classList.contains("err") }));
/** Waits until the page has shown `n` notices through k, then gives the last. */
async function nthNote(page, n) {
  await page.waitForFunction((n) => window.__notes.length >= n, n, { timeout: 30000 });
  return (await notes(page))[n - 1];
}
/** The notices after the engine's own "being made" line of the PNG export. */
const bridgeNotes = async (page) => (await notes(page)).filter((n) => !/wird erstellt/.test(n.text));

/** Clicks an export button in a page without host and returns its download: name and bytes. */
async function browserDownload(page, id) {
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: 30000 }), clickId(page, id)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

test("without the host every export is a browser download with the download message; with it every file but the empty template goes to save_export_file, as Base64 of the same bytes", async () => {
  const plain = await openPage();
  const expected = {};
  for (const [i, id] of EXPORTS.entries()) {
    expected[id] = await browserDownload(plain, id);
    assert.match(expected[id].name, /^Zelvo_.+\.(png|svg|csv|json|xlsx)$/, id);
    assert.ok(expected[id].bytes.length > 0, id);
    await plain.waitForFunction((n) => window.__notes.filter((x) => !/wird erstellt/.test(x.text)).length > n, i);
    assert.deepEqual((await bridgeNotes(plain))[i], { text: DOWNLOAD_STARTED, err: false }, id);
  }
  assert.equal((await bridgeNotes(plain)).length, EXPORTS.length, "one message per file");
  assert.deepEqual(await toast(plain), { text: DOWNLOAD_STARTED, err: false });
  await checkClean(plain);

  const page = await openPage({ host: true });
  let downloads = 0;
  page.on("download", () => downloads++);
  for (const id of EXPORTS) {
    const before = (await bridgeNotes(page)).length;
    const callsBefore = (await calls(page)).length;
    const want = expected[id];
    if (id === "btnVorlage") {
      const got = await browserDownload(page, id);
      assert.equal(got.name, "Zelvo_Importvorlage.xlsx");
      assert.deepEqual(got.bytes, want.bytes);
      assert.equal((await calls(page)).length, callsBefore, "the empty template never reaches the host");
      assert.deepEqual((await bridgeNotes(page)).slice(before), [{ text: DOWNLOAD_STARTED, err: false }]);
      continue;
    }
    await clickId(page, id);
    await page.waitForFunction((n) => window.__calls.length > n, callsBefore, { timeout: 30000 });
    const call = (await calls(page))[callsBefore];
    assert.equal(call.command, "save_export_file");
    assert.deepEqual(Object.keys(call.args).sort(), ["contentBase64", "filename"]);
    assert.equal(call.args.filename, want.name, id);
    assert.deepEqual(Buffer.from(call.args.contentBase64, "base64"), want.bytes, `${id}: the bytes of the browser download`);
    assert.equal(Buffer.from(call.args.contentBase64, "base64").toString("base64"), call.args.contentBase64, "canonical Base64");
    await page.waitForFunction((n) => window.__notes.filter((x) => !/wird erstellt/.test(x.text)).length > n, before);
    assert.deepEqual((await bridgeNotes(page)).slice(before), [{ text: "Gespeichert: /home/nutzer/Exporte/" + want.name, err: false }]);
    assert.deepEqual(await toast(page), { text: "Gespeichert: /home/nutzer/Exporte/" + want.name, err: false });
  }
  assert.equal(downloads, 1, "only the empty template was a browser download");
  await checkClean(page);
});

test("the host's answers: cancel, rejection texts in error style, a path with any characters", async () => {
  const page = await openPage({ host: true });
  // [host answer, notice, error style]
  const cases = [
    [{ resolve: null }, "Speichern abgebrochen.", false],
    [{ resolve: "" }, "Speichern abgebrochen.", false],
    [{ reject: "Ungültiger Export-Dateiname." }, "Export fehlgeschlagen: Ungültiger Export-Dateiname.", true],
    [{ reject: "Der Befehl save_export_file ist in dieser Version noch nicht verfügbar." },
      "Export fehlgeschlagen: Der Befehl save_export_file ist in dieser Version noch nicht verfügbar.", true],
    [{ reject: "Permission denied (os error 13)" }, "Export fehlgeschlagen: Permission denied (os error 13)", true],
    [{ resolve: "/tmp/Ordner mit <b>Markup</b> & ü/Zelvo_Standorte.csv" }, "Gespeichert: /tmp/Ordner mit <b>Markup</b> & ü/Zelvo_Standorte.csv", false],
  ];
  for (const [i, [answer, text, err]] of cases.entries()) {
    await page.evaluate((answer) => (window.__answer = () => answer), answer);
    await clickId(page, "btnCsvSo");
    assert.deepEqual(await nthNote(page, i + 1), { text, err }, JSON.stringify(answer));
    assert.deepEqual(await toast(page), { text, err });
    // shown as text, never as markup
    assert.equal(await page.evaluate(() => document.getElementById("toast").children.length), 0);
  }
  await checkClean(page);
});

test("several exports at once: each its own call and message, in the order the host answers", async () => {
  const page = await openPage({ host: true });
  await page.evaluate(() => (window.__answer = () => ({ hold: true })));
  for (const id of ["btnSvg", "btnCsvGeb", "btnSave"]) await clickId(page, id);
  await page.waitForFunction(() => window.__pending.length === 3);
  const names = await page.evaluate(() => window.__pending.map((p) => p.args.filename));
  assert.deepEqual(names.map((n) => n.split(".").pop()).sort(), ["csv", "json", "svg"]);
  assert.deepEqual(await notes(page), [], "nothing is said while the host has not answered");
  const settle = (ext, how, value) =>
    page.evaluate(({ ext, how, value }) => window.__pending.find((p) => p.args.filename.endsWith("." + ext))[how](value), { ext, how, value });
  const name = (ext) => names.find((n) => n.endsWith("." + ext));
  await settle("json", "resolve", "/tmp/" + name("json"));
  await nthNote(page, 1);
  await settle("svg", "reject", "Exportdatei ist zu groß.");
  await nthNote(page, 2);
  await settle("csv", "resolve", null);
  await nthNote(page, 3);
  assert.deepEqual(await notes(page), [
    { text: "Gespeichert: /tmp/" + name("json"), err: false },
    { text: "Export fehlgeschlagen: Exportdatei ist zu groß.", err: true },
    { text: "Speichern abgebrochen.", err: false },
  ]);
  await checkClean(page);
});

test("an empty Blob is sent as empty Base64; data the reader cannot read never reaches the host", async () => {
  const page = await openPage({ host: true });
  const result = await page.evaluate(async () => {
    const p = window.o("Zelvo_Leer.csv", new Blob([]));
    return { isPromise: p instanceof Promise, settledEmpty: (await p) === undefined };
  });
  assert.deepEqual(result, { isPromise: true, settledEmpty: true });
  assert.deepEqual((await calls(page)).map((c) => c.args), [{ filename: "Zelvo_Leer.csv", contentBase64: "" }]);
  assert.deepEqual(await nthNote(page, 1), { text: "Gespeichert: /home/nutzer/Exporte/Zelvo_Leer.csv", err: false });

  await page.evaluate(() => window.o("Zelvo_Text.csv", "kein Blob"));
  const failed = await nthNote(page, 2);
  assert.equal(failed.err, true);
  assert.match(failed.text, /^Export fehlgeschlagen: TypeError: .+/);
  assert.equal((await calls(page)).length, 1);
  await checkClean(page);
});

/** The viewBox right after page code changed it, once the microtasks ran, and at the next frame. */
const viewBoxAfter = (page, change) =>
  page.evaluate(async (change) => {
    const map = document.getElementById("map");
    if (change === "zin") document.getElementById("zin").click();
    else map.setAttribute("viewBox", change);
    await null;
    const atOnce = map.getAttribute("viewBox");
    const atFrame = await new Promise((r) => requestAnimationFrame(() => r(map.getAttribute("viewBox"))));
    return { atOnce, atFrame };
  }, change);
const viewBox = (page) => page.evaluate(() => document.getElementById("map").getAttribute("viewBox"));
const fire = (page, type) => page.evaluate((type) => window.dispatchEvent(new Event(type)), type);

test("print hold: the print button and the web view's own print both keep the extent until afterprint; the next print records anew", async () => {
  const page = await openPage();
  for (const start of ["btnPrint", "beforeprint"]) {
    const kept = await viewBox(page);
    if (start === "btnPrint") {
      await clickId(page, "btnPrint");
      assert.equal(await page.evaluate(() => window.__printed), 1, "the previous print ran once");
      // the print's own beforeprint while holding changes nothing
      await fire(page, "beforeprint");
    } else await fire(page, "beforeprint");
    // a zoom, a direct change, then a new layout for another map area size
    for (const change of ["zin", "1 2 3 4"]) assert.deepEqual(await viewBoxAfter(page, change), { atOnce: kept, atFrame: kept }, `${start}: ${change}`);
    await resizeAndWaitForLayout(page, { width: 900, height: 1100 });
    assert.equal(await viewBox(page), kept, `${start}: the print layout's resize is undone`);
    await fire(page, "afterprint");
    const zoomed = await viewBoxAfter(page, "zin");
    assert.notEqual(zoomed.atOnce, kept, `${start}: after afterprint the map zooms again`);
    assert.equal(zoomed.atFrame, zoomed.atOnce);
    await resizeAndWaitForLayout(page, { width: 1400, height: 900 });
  }
  // two prints in a row: the second holds the extent of its own start
  await clickId(page, "btnPrint");
  await fire(page, "afterprint");
  await clickId(page, "zout");
  const second = await viewBox(page);
  await clickId(page, "btnPrint");
  assert.deepEqual(await viewBoxAfter(page, "zin"), { atOnce: second, atFrame: second });
  await fire(page, "afterprint");
  assert.equal(await page.evaluate(() => window.__printed), 3);
  await checkClean(page);
});

test("an o that is no function at load stays untouched; the print hold still works", async () => {
  // The engine's assignment of o is swallowed, so o is no function when the bridge runs.
  const page = await openPage({
    init: () => {
      window.print = () => {};
      window.__oWrites = 0;
      Object.defineProperty(window, "o", { configurable: true, get: () => null, set: () => { window.__oWrites++; } });
    },
  });
  assert.equal(await page.evaluate(() => window.__oWrites), 1, "only the engine wrote o");
  assert.equal(await page.evaluate(() => window.o), null);
  const kept = await viewBox(page);
  await fire(page, "beforeprint");
  assert.deepEqual(await viewBoxAfter(page, "zin"), { atOnce: kept, atFrame: kept });
  await fire(page, "afterprint");
  assert.notEqual((await viewBoxAfter(page, "zin")).atOnce, kept);
  await checkClean(page);
});
