// Lists as users make them: files saved by LibreOffice Calc in de-DE, de-AT
// and de-CH (workbook, CSV UTF-8 and Windows-1252, tab-separated text),
// the same cells pasted as Calc copies them, through the import panel and
// through a stand-in for the desktop host's pipeline. Every value is
// compared with the number the Calc cell holds (libreoffice-sheets.json,
// written by LibreOffice beside the files).
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, recordNotices, chooseMode, showImportPanel } from "./actions.js";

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
  await showImportPanel(page);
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

// ---- territories at coarse base maps ----------------------------------------
const fillOf = (page, key) => page.evaluate((key) => document.querySelector(`#map path[data-k="${key}"]`)?.getAttribute("fill") ?? null, key);
const labelLines = (page, key) =>
  page.evaluate((key) => {
    const t = document.querySelector(`#map .labels text[data-label="${key}"]`);
    return t ? (t.children.length ? [...t.children].map((c) => c.textContent) : [t.textContent]) : null;
  }, key);

/** The area CSV export's rows, the file taken from `o`. */
async function areaExport(page) {
  const text = await page.evaluate(async () => {
    let file = null;
    const shown = globalThis.o;
    globalThis.o = (name, blob) => (file = blob);
    document.getElementById("btnCsvGeb").click();
    globalThis.o = shown;
    return file ? file.text() : null;
  });
  assert.ok(text, "the export handed out a file");
  return text.replace(/^\ufeff/, "").trimEnd().split("\r\n").map((line) => line.split(";"));
}

test("a territory of coarse units carries its rows' values: fill, label and export", async () => {
  const cases = [["plz2", ["20", "21", "22"], "80", "01"], ["plz3", ["201", "202", "203"], "803", "010"]];
  for (const [basis, codes, other, empty] of cases) {
    const page = await openPage();
    await showBasis(page, basis);
    const rowValues = [1500, 2.5, -0.5];
    const text = ["PLZ\tGebiet\tUmsatz", ...codes.map((c, i) => `${c}\tNord\t${String(rowValues[i]).replace(".", ",")}`), `${other}\t\t7`].join("\n");
    const note = await paste(page, text);
    assert.equal(note.text, "Import: 4 Zeilen übernommen · 1 neues Gebiet", basis);
    const sum = rowValues.reduce((a, b) => a + b, 0);
    const s = await state(page);
    assert.deepEqual(s.gebiete.map((t) => t.name), ["Nord"]);
    const members = Object.keys(raw.plz).filter((k) => codes.some((c) => k.startsWith("D" + c))).sort();
    assert.deepEqual([...s.gebiete[0].plzs].sort(), members, `${basis}: the territory holds the units' codes`);

    // Gradient: the territory is the largest value, the other unit the
    // smallest; a unit without a value stays neutral.
    await chooseMode(page, "verlauf");
    await page.waitForFunction(([a, b]) => {
      const f = (k) => document.querySelector(`#map path[data-k="${k}"]`)?.getAttribute("fill");
      return f(a) && f(b) && f(a) !== f(b);
    }, ["G:1", "D" + other]);
    const [territoryFill, otherFill, emptyFill] = [await fillOf(page, "G:1"), await fillOf(page, "D" + other), await fillOf(page, "D" + empty)];
    assert.notEqual(territoryFill, emptyFill, `${basis}: the territory is filled by its value`);
    assert.equal(otherFill === emptyFill, false, `${basis}: the other unit is filled too`);

    await clickId(page, "lblWert");
    await page.waitForFunction(() => !!document.querySelector('#map .labels text[data-label="G:1"]'));
    assert.deepEqual(await labelLines(page, "G:1"), [sum.toLocaleString("de-DE")], `${basis}: the value label`);

    const rows = await areaExport(page);
    const head = rows[0];
    const territoryRow = rows.find((r) => r[0] === "G:1");
    assert.ok(territoryRow, `${basis}: the territory's row`);
    assert.equal(Number(territoryRow[head.indexOf("Wert")].replace(",", ".")), sum, `${basis}: "Wert" of the territory`);
    assert.equal(territoryRow[head.indexOf("Anzahl PLZ")], String(members.length));
    await checkClean(page);
    await page.close();
  }
});

// ---- bare four-digit codes ----------------------------------------------------
const german = Object.keys(raw.plz).filter((k) => k[0] === "D");
const austrian = Object.keys(raw.plz).filter((k) => k[0] === "A");
const swiss = Object.keys(raw.plz).filter((k) => k[0] === "C");
const count = (n) => n.toLocaleString("de-DE");

test("codes that lost their zero land on their German code, also at the four-digit map", async () => {
  const page = await openPage();
  await showBasis(page, "plz4");
  // Units of the four-digit map: the first four digits of German codes.
  const plz4Units = new Set(german.map((k) => k.slice(0, 5)));
  const zero = german.filter((k) => k[1] === "0");
  const hit = zero.filter((k) => plz4Units.has("D" + k.slice(2)));
  assert.ok(hit.length > 0, "some codes without their zero name a four-digit unit");
  const lines = ["PLZ\tUmsatz", ...zero.map((k) => `${k.slice(2)}\t1`), "10115\t1"];
  const note = await paste(page, lines.join("\n"));
  assert.equal(note.text, `Import: ${count(zero.length + 1)} Zeilen übernommen · ${count(zero.length)} vierstellige PLZ als deutsche mit führender 0 gelesen (z.B. „${zero[0].slice(2)}“ als ${zero[0].slice(1)})`);
  const s = await state(page);
  for (const k of zero) assert.equal(wert(s, k), 1, k);
  assert.deepEqual(hit.filter((k) => s.flaechen["D" + k.slice(2)] !== undefined), [], "no four-digit unit took a German code");

  // A column of four-digit numbers alone names the map's units.
  const page2 = await openPage();
  await showBasis(page2, "plz4");
  const [u1, u2] = [...plz4Units].sort().filter((u) => u[1] !== "0");
  const note2 = await paste(page2, `PLZ\tUmsatz\n${u1.slice(1)}\t5\n${u2.slice(1)}\t3`);
  assert.equal(note2.text, `Import: 2 Zeilen übernommen · 2 vierstellige Zahlen als Flächen der 4-stelligen PLZ gelesen (z.B. „${u1.slice(1)}“ als PLZ ${u1.slice(1)})`);
  const s2 = await state(page2);
  assert.deepEqual([wert(s2, u1), wert(s2, u2)], [5, 3]);
  await checkClean(page);
  await checkClean(page2);
});

test("bare Austrian and Swiss codes stay in their country when the list is theirs, else they are named", async () => {
  for (const [list, reading, form] of [[austrian, "österreichische", "A-"], [swiss, "schweizerische", "CH-"]]) {
    const page = await openPage();
    const alsoGerman = list.filter((k) => raw.plz["D0" + k.slice(1)]);
    assert.ok(alsoGerman.length > 0, `some ${reading} codes are German codes without their zero`);
    const note = await paste(page, ["PLZ\tUmsatz", ...list.map((k) => `${k.slice(1)}\t2`)].join("\n"));
    assert.equal(note.text, `Import: ${count(list.length)} Zeilen übernommen · ${count(list.length)} PLZ ohne Länderkennung als ${reading} gelesen (z.B. „${list[0].slice(1)}“ als ${form}${list[0].slice(1)})`);
    const s = await state(page);
    for (const k of list) assert.equal(wert(s, k), 2, k);
    assert.deepEqual(alsoGerman.filter((k) => s.flaechen["D0" + k.slice(1)] !== undefined), [], "none moved to Germany");
    await checkClean(page);
    await page.close();
  }
  // A code alone tells nothing: all its forms are named.
  const page = await openPage();
  const shared = austrian.map((k) => k.slice(1)).find((d) => raw.plz["D0" + d] && raw.plz["C" + d]);
  const note = await paste(page, `PLZ\tUmsatz\n${shared}\t1`);
  assert.deepEqual(note, { text: `Keine verwertbare Zeile gefunden. · 1 PLZ mehrdeutig, bitte mit Länderkennung angeben (${shared}: 0${shared} oder A-${shared} oder CH-${shared})`, err: true });
  await checkClean(page);
});

test("a heading taken as the postal-code column is not the territory column too", async () => {
  const page = await openPage();
  const [a, b] = german.slice(0, 2).map((k) => k.slice(1));
  const note = await paste(page, `PLZ-Gebiet\tUmsatz\n${a}\t1\n${b}\t2`);
  assert.equal(note.text, "Import: 2 Zeilen übernommen");
  const s = await state(page);
  assert.deepEqual(s.gebiete, []);
  assert.deepEqual([wert(s, "D" + a), wert(s, "D" + b)], [1, 2]);
  await checkClean(page);
});

// ---- the pipeline's answer ----------------------------------------------------
test("after a pipeline import the notice counts the value cells the program could not read", async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.zelvoHost = {
      invoke(command) {
        if (command === "import_via_pipeline") return new Promise((resolve) => (window.__pipeline = resolve));
        if (command === "app_version") return Promise.resolve("0.0.0-test");
        return Promise.resolve(null);
      },
    };
  });
  await page.goto(suite.server.url + "index.html");
  await page.waitForFunction(() => !!window.zelvoStudioBridge);
  await recordNotices(page);
  const [a, b] = german.slice(0, 2);
  await page.evaluate(() => [...document.querySelectorAll("#panImport button")].find((x) => x.textContent.includes("Pipeline")).click());
  await page.waitForFunction(() => !!window.__pipeline);
  const answer = { karte: [{ plz: a.slice(1), gebiet: "", wert: 1000, beschreibung: "", farbe: "" }, { plz: b.slice(1), gebiet: "", wert: -200, beschreibung: "", farbe: "" }], standorte: [], ungelesen: 3 };
  await page.evaluate((text) => window.__pipeline(text), JSON.stringify(answer));
  const note = await waitNote(page, 1);
  assert.deepEqual(note, { text: "Import: 2 Zeilen übernommen · 3 Werte ohne Zahl ignoriert", err: false });
  const s = await state(page);
  assert.deepEqual([wert(s, a), wert(s, b)], [1000, -200]);
  await context.close();
});

test("every common cell form of a value, pasted, and decimal points read by the column", async () => {
  const page = await openPage();
  const codes = german.slice(0, 12);
  // text, the number it stands for
  const forms = [
    ["-€ 1.234,56", -1234.56], ["€ -1.234,56", -1234.56], ["1.234,56 EUR", 1234.56], ["25 %", 0.25], ["25%", 0.25],
    ["1.234,56-", -1234.56], ["\u22121.250", -1250], ["€ 1.000,00", 1000], ["-€ 200,00", -200], ["1.500", 1500],
  ];
  const note = await paste(page, ["PLZ\tUmsatz", ...forms.map(([t], i) => `${codes[i].slice(1)}\t${t}`)].join("\n"));
  assert.equal(note.text, `Import: ${forms.length} Zeilen übernommen · 2 Werte mit Tausenderpunkt gelesen (z.B. „\u22121.250“ als -1250)`);
  const s = await state(page);
  forms.forEach(([t, v], i) => assert.equal(wert(s, codes[i]), v, t));

  // A Swiss column: apostrophes and point decimals make "2.125" a decimal.
  const page2 = await openPage();
  const swissForms = [["CHF 1'234.56", 1234.56], ["CHF-1'234.56", -1234.56], ["1\u2019234.56", 1234.56], ["2.125", 2.125]];
  const note2 = await paste(page2, ["PLZ\tUmsatz", ...swissForms.map(([t], i) => `CH-${swiss[i].slice(1)}\t${t}`)].join("\n"));
  assert.equal(note2.text, `Import: ${swissForms.length} Zeilen übernommen`);
  const s2 = await state(page2);
  swissForms.forEach(([t, v], i) => assert.equal(wert(s2, swiss[i]), v, t));
  await checkClean(page);
  await checkClean(page2);
});
