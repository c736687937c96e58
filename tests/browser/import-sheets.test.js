// Lists as users make them: files saved by LibreOffice Calc in de-DE, de-AT
// and de-CH (workbook, CSV UTF-8 and Windows-1252, tab-separated text),
// the same cells pasted as Calc copies them, through the import panel and
// through a stand-in for the desktop host's pipeline. Every value is
// compared with the number the Calc cell holds (libreoffice-sheets.json,
// written by LibreOffice beside the files).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, recordNotices } from "./actions.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const fixtureDir = new URL("../fixtures/libreoffice/", import.meta.url);
const calc = JSON.parse(readFileSync(new URL("libreoffice-sheets.json", fixtureDir), "utf8"));
const FILES = ["xlsx", "utf8.csv", "cp1252.csv", "tsv"];

const notes = (page) => page.evaluate(() => window.__notes);
const waitNote = (page, n) => page.waitForFunction((n) => window.__notes.length >= n, n).then(() => page.evaluate(() => window.__notes.at(-1)));
const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);
const wert = (s, key) => {
  const v = s.flaechen[key];
  return typeof v === "number" ? v : v?.wert ?? null;
};

async function openPage() {
  const page = await suite.open();
  await recordNotices(page);
  return page;
}

async function paste(page, text) {
  const n = (await notes(page)).length;
  await page.evaluate((text) => {
    document.getElementById("impTabKarte").click();
    document.getElementById("impText").value = text;
    document.getElementById("btnImport").click();
  }, text);
  return waitNote(page, n + 1);
}

async function chooseFile(page, name, bytes) {
  const n = (await notes(page)).length;
  await clickId(page, "impTabKarte");
  await page.evaluate(() => {
    const panel = document.getElementById("panImport");
    const rail = document.getElementById("studio-daten");
    if (!rail) panel.open = true;
    else if (!panel.classList.contains("studio-visible")) rail.click();
  });
  await page.locator("#dropzone").waitFor({ state: "visible" });
  const chooser = page.waitForEvent("filechooser");
  await page.locator("#dropzone").click();
  await (await chooser).setFiles({ name, mimeType: "application/octet-stream", buffer: Buffer.from(bytes) });
  return waitNote(page, n + 1);
}

async function showBasis(page, basis) {
  await page.evaluate((basis) => {
    const sel = document.getElementById("selBasis");
    sel.value = basis;
    sel.dispatchEvent(new Event("change", { bubbles: true }));
  }, basis);
  await page.waitForFunction((basis) => zelvoStudioBridge.capture().state.basis === basis, basis);
}

// ---- what each Calc sheet means ------------------------------------------
// The postal key each row's code names: German codes with five digits (the
// zero of 01099 is shown by the cell's format, lost in the number), the
// Austrian and Swiss lists' codes in their own country.
const COUNTRY = { "de-DE": (t) => "D" + t.padStart(5, "0"), "de-AT": (t) => "A" + t, "de-CH": (t) => "C" + t };
const DATE = /^\d\d\.\d\d\.\d{4}$/;

function expected(tag) {
  const [headings, ...rows] = calc.sheets[tag];
  const col = (name) => headings.findIndex((h) => h.text === name);
  const [plz, gebiet, umsatz, beschreibung] = ["PLZ", "Gebiet", "Umsatz", "Beschreibung"].map(col);
  const values = new Map();
  const territories = new Map();
  const descriptions = new Map();
  let dates = 0;
  for (const r of rows) {
    const key = COUNTRY[tag](r[plz].text);
    assert.ok(raw.plz[key], `${tag}: the data set has ${key}`);
    // A date cell holds a serial, but it is no value.
    if (DATE.test(r[umsatz].text)) dates++;
    else values.set(key, r[umsatz].value);
    if (r[gebiet].text) territories.set(r[gebiet].text, [...(territories.get(r[gebiet].text) ?? []), key]);
    if (beschreibung >= 0 && r[beschreibung].text) descriptions.set(key, r[beschreibung].text);
  }
  return { rows, plz, umsatz, values, territories, descriptions, dates };
}

// The notice for one of the three lists, from what its cells show.
function expectedNotice(tag, file) {
  const e = expected(tag);
  const codes = e.rows.map((r) => (file === "xlsx" ? String(r[e.plz].value) : r[e.plz].text));
  const parts = [`Import: ${e.rows.length} Zeilen übernommen`, `${e.territories.size} neues Gebiet`];
  const four = codes.filter((c) => /^\d{4}$/.test(c));
  const example = (c) => `„${c}“ als ${tag === "de-DE" ? c.padStart(5, "0") : (tag === "de-AT" ? "A-" : "CH-") + c}`;
  const reading = { "de-DE": "vierstellige PLZ als deutsche mit führender 0 gelesen", "de-AT": "PLZ ohne Länderkennung als österreichische gelesen", "de-CH": "PLZ ohne Länderkennung als schweizerische gelesen" }[tag];
  if (four.length) parts.push(`${four.length} ${reading} (${four.length > 1 ? "z.B. " : ""}${example(four[0])})`);
  // Thousands points that could have meant a decimal point: only where
  // the column shows none ("1.500" beside "-1.234,56 €").
  if (file !== "xlsx") {
    const shown = e.rows.map((r) => r[e.umsatz].text);
    const ambiguous = shown.filter((t) => /^[1-9]\d{0,2}\.\d{3}$/.test(t));
    const decimalPoint = shown.some((t) => /\d'\d|\d\.\d{1,2}$/.test(t));
    if (ambiguous.length && !decimalPoint) parts.push(`1 Wert mit Tausenderpunkt gelesen („${ambiguous[0]}“ als ${ambiguous[0].replace(".", "")})`);
  }
  if (e.dates) parts.push(`${e.dates} Wert ohne Zahl ignoriert`);
  return parts.join(" · ");
}

async function checkImported(page, tag, note, file, what) {
  const e = expected(tag);
  assert.deepEqual(note, { text: expectedNotice(tag, file), err: false }, what);
  const s = await state(page);
  for (const [key, value] of e.values) assert.equal(wert(s, key), value, `${what}: ${key}`);
  for (const [key, text] of e.descriptions) assert.equal(s.flaechen[key]?.beschreibung, text, `${what}: description of ${key}`);
  assert.deepEqual(s.gebiete.map((t) => [t.name, [...t.plzs].sort()]), [...e.territories].map(([name, keys]) => [name, keys.sort()]), what);
}

test("files saved by LibreOffice in three locales give the values Calc holds, on the codes the lists mean", async () => {
  assert.match(calc.libreoffice, /^LibreOffice 7\.4/);
  for (const tag of Object.keys(calc.sheets)) {
    for (const file of FILES) {
      const page = await openPage();
      const bytes = readFileSync(new URL(`${tag}.${file}`, fixtureDir));
      const note = await chooseFile(page, `${tag}.${file.replace(/^\w+\./, "")}`, bytes);
      await checkImported(page, tag, note, file, `${tag}.${file}`);
      await checkClean(page);
      await page.close();
    }
  }
});

test("the same cells pasted as Calc copies them", async () => {
  for (const tag of Object.keys(calc.sheets)) {
    const page = await openPage();
    // Calc puts the cells as shown on the clipboard, tab-separated.
    const text = readFileSync(new URL(`${tag}.tsv`, fixtureDir), "utf8");
    await checkImported(page, tag, await paste(page, text), "tsv", `${tag} pasted`);
    await checkClean(page);
    await page.close();
  }
});
