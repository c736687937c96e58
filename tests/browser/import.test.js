// The import panel: pasted cells, CSV files in both common encodings, a
// workbook with both sheets, the drop zone, bad inputs that leave the work
// as it was, clearing values and descriptions, and the pipeline import
// against a stand-in host bridge.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { read, utils, write } from "@e965/xlsx";
import { unzipSync, strFromU8 } from "fflate";
import { test, startSuite, checkClean, builtRaw } from "./harness.js";
import { clickId, setField, recordNotices, showImportPanel } from "./actions.js";

const raw = builtRaw();
let suite;
before(async () => (suite = await startSuite()));
after(() => suite?.close());

const german = Object.keys(raw.plz).filter((k) => k[0] === "D").sort();
const austrian = Object.keys(raw.plz).filter((k) => k[0] === "A").sort();
const [D1, D2, D3, D4] = [german[0], german[1], german[100], german[2000]];
const bare = (key) => key.slice(1);
// Five-digit codes that no unit has.
const unknown = [];
for (let n = 99999; unknown.length < 7; n--) if (!raw.plz["D" + String(n).padStart(5, "0")]) unknown.push(String(n).padStart(5, "0"));

const notes = (page) => page.evaluate(() => window.__notes);
const waitNote = (page, n) => page.waitForFunction((n) => window.__notes.length >= n, n).then(() => page.evaluate(() => window.__notes.at(-1)));
const state = (page) => page.evaluate(() => zelvoStudioBridge.capture().state);
// A unit's data as the snapshot holds it: a bare number when only a value.
const data = (s, key) => {
  const v = s.flaechen[key];
  if (typeof v === "number") return { wert: v, beschreibung: "", farbe: "" };
  return { wert: v?.wert ?? null, beschreibung: v?.beschreibung ?? "", farbe: v?.farbe ?? "" };
};
const capture = (page) => page.evaluate(() => JSON.stringify(zelvoStudioBridge.capture()));

async function paste(page, text, tab = "impTabKarte") {
  const before = (await notes(page)).length;
  await page.evaluate(({ text, tab }) => {
    document.getElementById(tab).click();
    document.getElementById("impText").value = text;
    document.getElementById("btnImport").click();
  }, { text, tab });
  return waitNote(page, before + 1);
}

async function chooseFile(page, name, bytes, tab = "impTabKarte") {
  const before = (await notes(page)).length;
  await clickId(page, tab);
  await showImportPanel(page);
  const chooser = page.waitForEvent("filechooser");
  await page.locator("#dropzone").click();
  await (await chooser).setFiles({ name, mimeType: "application/octet-stream", buffer: Buffer.from(bytes) });
  return waitNote(page, before + 1);
}

// Windows-1252 as German spreadsheet programs write CSV.
function cp1252(text) {
  const high = { "€": 0x80, "„": 0x84, "“": 0x93, "–": 0x96 };
  return Uint8Array.from([...text].map((c) => high[c] ?? (c.charCodeAt(0) < 256 ? c.charCodeAt(0) : 0x3f)));
}

test("tabs choose the kind; the hint names the columns each kind reads", async () => {
  const page = await suite.open();
  const look = () => page.evaluate(() => ({
    karte: document.getElementById("impTabKarte").classList.contains("active"),
    so: document.getElementById("impTabSo").classList.contains("active"),
    hint: document.getElementById("impHint").textContent,
  }));
  let v = await look();
  assert.deepEqual([v.karte, v.so], [true, false]);
  for (const col of ["PLZ", "Gebiet", "Wert", "Beschreibung", "Farbe", "umsatz", "postleit"]) assert.ok(v.hint.includes(col), col);
  await clickId(page, "impTabSo");
  v = await look();
  assert.deepEqual([v.karte, v.so], [false, true]);
  for (const col of ["Gruppe", "PLZ", "Name", "Längengrad", "Breitengrad", "Radius", "umkreis"]) assert.ok(v.hint.includes(col), col);
  assert.equal(await page.locator("#panImport button", { hasText: "Pipeline" }).count(), 0, "no pipeline button without the host");
  await checkClean(page);
});

test("pasted map rows and site rows", async () => {
  const page = await suite.open();
  await recordNotices(page);
  const aKey = austrian[0];
  let note = await paste(page, [
    "PLZ\tGebiet\tUmsatz\tBemerkung\tFarbe",
    `${bare(D1)}\tNord\t1.234,5\tFiliale <img src=x>\t#E9823D`,
    `${bare(D2)}\tNord\t10\t\t`,
    `A-${bare(aKey)}\t\t2,25\tWien\t`,
  ].join("\n"));
  assert.equal(note.err, false);
  assert.match(note.text, /^Import: 3 Zeilen übernommen · 1 neues Gebiet/);
  let s = await state(page);
  assert.deepEqual(s.gebiete.map((t) => [t.name, t.plzs, t.farbe]), [["Nord", [D1, D2], "#e9823d"]]);
  assert.deepEqual([data(s, D1).wert, data(s, D1).beschreibung, data(s, D2).wert], [1234.5, "Filiale <img src=x>", 10]);
  assert.deepEqual([data(s, aKey).wert, data(s, aKey).beschreibung], [2.25, "Wien"]);
  assert.equal(await page.locator('img[src="x"]').count(), 0, "markup stays text");

  note = await paste(page, [
    "Gruppe\tPLZ\tName\tLängengrad\tBreitengrad\tUmkreis km",
    `Filialen\t${bare(D3)}\tLager <b>1</b>\t\t\t25`,
    "Filialen\t\tZentrale\t13,4\t52,5\t",
    "Partner\t\tohne Ort\t\t\t",
  ].join("\n"), "impTabSo");
  assert.equal(note.err, false);
  assert.match(note.text, /2 neue Standorte/);
  assert.match(note.text, /1 Zeile ohne PLZ/);
  s = await state(page);
  const groups = new Map(s.gruppen.map((g) => [g.id, g.name]));
  assert.deepEqual(s.orte.map((o) => [groups.get(o.g), o.name, o.plz, o.radius ?? null]),
    [["Filialen", "Lager <b>1</b>", bare(D3), 25], ["Filialen", "Zentrale", "", null]]);
  await checkClean(page);
});

test("CSV files: Windows-1252 with decimal comma, UTF-8 with BOM; a workbook with both sheets", async () => {
  const page = await suite.open();
  await recordNotices(page);
  let note = await chooseFile(page, "kunden.csv", cp1252(`PLZ;Gebiet;Wert;Beschreibung\r\n${bare(D1)};Köln–Süd;12,5;Größe „groß“ 5 €\r\n${bare(D2)};Köln–Süd;1.000,75;\r\n`));
  assert.equal(note.err, false, note.text);
  let s = await state(page);
  assert.deepEqual(s.gebiete.map((t) => [t.name, t.plzs]), [["Köln–Süd", [D1, D2]]]);
  assert.deepEqual([data(s, D1).wert, data(s, D1).beschreibung, data(s, D2).wert], [12.5, "Größe „groß“ 5 €", 1000.75]);

  note = await chooseFile(page, "werte.csv", new TextEncoder().encode(`\ufeffPLZ,Wert,Beschreibung\n${bare(D3)},3.5,Übersee\n`));
  assert.equal(note.err, false, note.text);
  s = await state(page);
  assert.deepEqual([data(s, D3).wert, data(s, D3).beschreibung], [3.5, "Übersee"]);

  // Built here with the same library the page bundles; imported with the
  // "Kartendaten" tab on, the site sheet comes in all the same.
  const wb = utils.book_new();
  utils.book_append_sheet(wb, utils.aoa_to_sheet([["PLZ", "Gebiet", "Wert", "Beschreibung", "Farbe"], [bare(D4), "Excel", 7, "aus Excel", "#00ff00"], [unknown[0], "", 1, "", ""]]), "Karte");
  utils.book_append_sheet(wb, utils.aoa_to_sheet([["Gruppe", "PLZ", "Name", "Längengrad", "Breitengrad", "Radius"], ["Excel-Gruppe", bare(D1), "Blatt 2", "", "", 10]]), "Standorte");
  const bytes = write(wb, { type: "array", bookType: "xlsx" });
  note = await chooseFile(page, "vorlage.xlsx", new Uint8Array(bytes));
  assert.equal(note.err, false, note.text);
  assert.match(note.text, new RegExp(`1 PLZ nicht gefunden \\(${unknown[0]}\\)`));
  s = await state(page);
  assert.deepEqual(s.gebiete.at(-1).name, "Excel");
  assert.deepEqual(s.gebiete.at(-1).plzs, [D4]);
  assert.equal(data(s, D4).wert, 7);
  assert.deepEqual(s.orte.map((o) => o.name), ["Blatt 2"]);
  assert.equal(s.gruppen.find((g) => g.id === s.orte[0].g).name, "Excel-Gruppe");
  await checkClean(page);
});

test("the drop zone: hover while a file is over it, a dropped file imported at once", async () => {
  const page = await suite.open();
  await recordNotices(page);
  const text = `PLZ\tWert\n${bare(D2)}\t42\n`;
  const hover = await page.evaluate((text) => {
    const zone = document.getElementById("dropzone");
    const dt = new DataTransfer();
    dt.items.add(new File([text], "drop.txt", { type: "text/plain" }));
    zone.dispatchEvent(new DragEvent("dragenter", { bubbles: true, cancelable: true, dataTransfer: dt }));
    zone.dispatchEvent(new DragEvent("dragover", { bubbles: true, cancelable: true, dataTransfer: dt }));
    const during = zone.classList.contains("hover");
    zone.dispatchEvent(new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: dt }));
    return { during, after: zone.classList.contains("hover") };
  }, text);
  assert.deepEqual(hover, { during: true, after: false });
  const note = await waitNote(page, 1);
  assert.equal(note.err, false);
  assert.equal(data(await state(page), D2).wert, 42);
  await checkClean(page);
});

test("bad inputs: a clear notice each, and the work stays as it was", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await paste(page, `PLZ\tGebiet\tWert\n${bare(D1)}\tBestand\t5`);
  const before = await capture(page);
  const cases = [
    ["nothing pasted", () => paste(page, "  \n\t\n"), /Nichts zu importieren/],
    ["only unknown postal codes", () => paste(page, unknown.map((p) => `${p}\tX\t1`).join("\n")),
      new RegExp(`^Keine verwertbare Zeile gefunden\\. · 7 PLZ nicht gefunden \\(${unknown.slice(0, 5).join(", ")}, …\\)`)],
    ["no postal-code column", () => paste(page, "Ort\tKunden\nBerlin\t5"), /^Keine verwertbare Zeile gefunden/],
    ["sites without code or position", () => paste(page, "Gruppe\tName\nA\tB", "impTabSo"), /^Keine verwertbare Zeile gefunden/],
    ["a file of another kind", () => chooseFile(page, "liste.pdf", new TextEncoder().encode("%PDF-1.4")), /wird nicht unterstützt/],
    ["a damaged workbook", () => chooseFile(page, "kaputt.xlsx", Uint8Array.from([0x50, 0x4b, 0x03, 0x04, 1, 2, 3])), /Excel-Datei ließ sich nicht lesen/],
    ["an empty CSV", () => chooseFile(page, "leer.csv", new Uint8Array()), /^Keine verwertbare Zeile gefunden/],
  ];
  for (const [what, run, want] of cases) {
    const note = await run();
    assert.equal(note.err, true, what);
    assert.match(note.text, want, what);
    assert.equal(await capture(page), before, `${what}: state unchanged`);
  }

  // Usable rows with parts left out: imported, and the notice says what was ignored.
  const note = await paste(page, [
    "PLZ\tWert\tFarbe",
    `${bare(D2)}\tviel\t#zzz`,
    `${bare(D3)}\t3\tblau`,
    `${unknown[1]}\t4\t`,
  ].join("\n"));
  assert.equal(note.err, false);
  assert.match(note.text, /^Import: 2 Zeilen übernommen/);
  assert.match(note.text, /1 Wert ohne Zahl ignoriert/);
  assert.match(note.text, /2 ungültige Farben ignoriert/);
  assert.match(note.text, new RegExp(`1 PLZ nicht gefunden \\(${unknown[1]}\\)`));
  const s = await state(page);
  assert.equal(s.flaechen[D2], undefined, "nothing usable in that row");
  assert.deepEqual([data(s, D3).wert, data(s, D3).farbe], [3, ""]);
  assert.deepEqual(s.gebiete.map((t) => t.name), ["Bestand"]);
  await checkClean(page);
});

test("Werte leeren and Beschreibungen leeren ask first and do nothing when declined", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await paste(page, `PLZ\tWert\tBeschreibung\n${bare(D1)}\t5\tA\n${bare(D2)}\t6\tB`);
  for (const [id, member, empty] of [["btnWerteLeeren", "wert", null], ["btnBeschrLeeren", "beschreibung", ""]]) {
    const before = await capture(page);
    page.once("dialog", (d) => d.dismiss());
    await clickId(page, id);
    assert.equal(await capture(page), before, `${id} declined`);
    page.once("dialog", (d) => d.accept());
    const n = (await notes(page)).length;
    await clickId(page, id);
    await waitNote(page, n + 1);
    const s = await state(page);
    assert.deepEqual([D1, D2].map((k) => data(s, k)[member]), [empty, empty], id);
  }
  await checkClean(page);
});

test("the pre-filled template the page writes comes back: values to the same units and territories, sites once", async () => {
  const page = await suite.open();
  await recordNotices(page);
  await paste(page, `PLZ\tGebiet\tWert\tBeschreibung\n${bare(D1)}\tVorlage\t3\tT\n${bare(D3)}\t\t4,5\tU`);
  await paste(page, `Gruppe\tPLZ\tName\tUmkreis\nG1\t${bare(D4)}\tS1\t5`, "impTabSo");
  // The engine hands every file to the global `o`, called by its name.
  const bytes = await page.evaluate(async () => {
    let got = null;
    const keep = globalThis.o;
    globalThis.o = (name, blob) => (got = blob);
    document.getElementById("btnVorlageIst").click();
    globalThis.o = keep;
    return [...new Uint8Array(await got.arrayBuffer())];
  });
  const before = await state(page);
  page.once("dialog", (d) => d.accept());
  const n = (await notes(page)).length;
  await clickId(page, "btnWerteLeeren");
  await waitNote(page, n + 1);
  assert.equal(data(await state(page), D3).wert, null);
  const note = await chooseFile(page, "Zelvo_Vorlage.xlsx", Uint8Array.from(bytes), "impTabSo");
  assert.equal(note.err, false, note.text);
  const after = await state(page);
  // The template names the units of the base map; the table shows what each holds.
  const unit = await page.evaluate((p) => zelvoStudioBridge.unitsForPlz([p])[0], D3);
  await clickId(page, "tbTable");
  assert.equal(await page.locator(`#utBody tr[data-k="${unit}"] input[data-col="wert"]`).inputValue(), "4,5");
  assert.equal(await page.locator(`#utBody tr[data-k="G:1"] input[data-col="wert"]`).inputValue(), "3");
  assert.deepEqual(after.gebiete.map((t) => [t.name, t.plzs]), before.gebiete.map((t) => [t.name, t.plzs]));
  assert.equal(after.orte.length, 1, "the site is matched, not added twice");
  await checkClean(page);
});

// ---- the pipeline import, against a stand-in for the desktop host ------------
async function openWithHost() {
  // A fresh context whose host bridge exists before the page's scripts.
  const context = await suite.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  await page.addInitScript(() => {
    window.__calls = [];
    window.zelvoHost = {
      invoke(command, args) {
        window.__calls.push([command, args]);
        if (command === "import_via_pipeline") return new Promise((resolve, reject) => (window.__pipeline = { resolve, reject }));
        if (command === "app_version") return Promise.resolve("0.0.0-test");
        return Promise.resolve(null);
      },
    };
  });
  await page.goto(suite.server.url + "index.html");
  await page.waitForFunction(() => !!window.zelvoStudioBridge);
  page.problems = problems;
  page.closeAll = () => context.close();
  return page;
}

test("pipeline import through the host: answer imported, null nothing, a rejection shown unchanged", async () => {
  const page = await openWithHost();
  await recordNotices(page);
  const button = page.locator("#panImport button", { hasText: "Große Datei über Pipeline importieren…" });
  assert.equal(await button.count(), 1);
  assert.equal(await button.getAttribute("class"), "mini");
  assert.equal(await page.evaluate(() => document.getElementById("dropzone").nextElementSibling.nextElementSibling.contains(
    [...document.querySelectorAll("#panImport button")].find((b) => b.textContent.includes("Pipeline")))), true, "right after the drop zone");

  const run = async (settle) => {
    const n = (await notes(page)).length;
    await button.evaluate((b) => b.click());
    assert.equal(await button.isDisabled(), true, "disabled while pending");
    await page.evaluate(settle);
    await page.waitForFunction(() => ![...document.querySelectorAll("#panImport button")].find((b) => b.textContent.includes("Pipeline")).disabled);
    return (await notes(page)).slice(n);
  };

  // While the host works, the page's own import goes on.
  const n0 = (await notes(page)).length;
  await button.evaluate((b) => b.click());
  await page.evaluate((t) => {
    document.getElementById("impText").value = t;
    document.getElementById("btnImport").click();
  }, `PLZ\tWert\n${bare(D3)}\t9`);
  assert.equal(data(await state(page), D3).wert, 9);
  const answer = JSON.stringify({
    karte: [
      { plz: bare(D1), gebiet: "Pipe", wert: 5.5, beschreibung: "", farbe: "" },
      { plz: bare(D2), gebiet: "Pipe", wert: null, beschreibung: "x", farbe: "" },
      { plz: unknown[2], gebiet: "", wert: 1, beschreibung: "", farbe: "" },
    ],
    standorte: [],
  });
  await page.evaluate((a) => window.__pipeline.resolve(a), answer);
  await page.waitForFunction((n) => window.__notes.length >= n + 2, n0);
  const note = await page.evaluate(() => window.__notes.at(-1));
  assert.equal(note.err, false);
  assert.match(note.text, new RegExp(`^Import: 2 Zeilen übernommen · 1 neues Gebiet.* · 1 PLZ nicht gefunden \\(${unknown[2]}\\)`));
  let s = await state(page);
  assert.deepEqual(s.gebiete.map((t) => [t.name, t.plzs]), [["Pipe", [D1, D2]]]);
  assert.equal(data(s, D1).wert, 5.5);
  assert.deepEqual(await page.evaluate(() => window.__calls.filter(([c]) => c === "import_via_pipeline")), [["import_via_pipeline", {}]]);

  // null: cancelled, nothing changes, no notice.
  let before = await capture(page);
  assert.deepEqual(await run(() => window.__pipeline.resolve(null)), []);
  assert.equal(await capture(page), before);

  // A rejection text is shown as it is, as an error; nothing changes.
  const text = "Pipeline nicht gefunden. Einmalig bauen mit pipeline/build_pipeline – oder den eingebauten Import (Daten-Import-Panel) verwenden.";
  before = await capture(page);
  const got = await (async () => {
    const n = (await notes(page)).length;
    await button.evaluate((b) => b.click());
    await page.evaluate((t) => window.__pipeline.reject(t), text);
    return waitNote(page, n + 1);
  })();
  assert.deepEqual(got, { text, err: true });
  assert.equal(await capture(page), before);

  // An answer that is no JSON: an error notice, nothing changes.
  const bad = await (async () => {
    const n = (await notes(page)).length;
    await button.evaluate((b) => b.click());
    await page.evaluate(() => window.__pipeline.resolve("Traceback: kein JSON"));
    return waitNote(page, n + 1);
  })();
  assert.equal(bad.err, true);
  assert.match(bad.text, /kein lesbares JSON/);
  assert.equal(await capture(page), before);
  s = await state(page);
  assert.equal(s.gebiete.length, 1);
  const problems = page.problems;
  await page.closeAll();
  assert.deepEqual(problems, []);
});

// ---- numbers and codes as German spreadsheet users write them ---------------
// Five-digit German codes of three different two-digit units, none under 01.
const codeIn = (prefix) => german.find((k) => k.startsWith("D" + prefix));
const [C10, C80, C50] = ["10", "80", "50"].map(codeIn);
// "1010" is Austrian and Swiss; the notice names it with both forms.
const both = ["A1010", "C1010"].filter((k) => raw.plz[k]);
const under01 = german.filter((k) => k.startsWith("D01"));
const ambiguous = `1 PLZ mehrdeutig, bitte mit Länderkennung angeben (1010: A-1010 oder CH-1010)`;

async function exportOf(page, id) {
  return page.evaluate(async (id) => {
    let got = null;
    const keep = globalThis.o;
    globalThis.o = (name, blob) => (got = { name, blob });
    document.getElementById(id).click();
    globalThis.o = keep;
    return { name: got.name, bytes: [...new Uint8Array(await got.blob.arrayBuffer())] };
  }, id);
}

test("a block copied from LibreOffice Calc (German) and the same list as Windows-1252 CSV", async () => {
  assert.deepEqual(both, ["A1010", "C1010"], "the data set has 1010 in both countries");
  // Calc copies cells as shown: thousands points, decimal commas, tabs,
  // empty cells kept, a line end after the last row.
  const cells = [
    ["PLZ", "Gebiet", "Wert", "Beschreibung"],
    ["01", "Sachsen–Ost", "1.500", "Größe „groß“"],
    [bare(C10), "", "1.234,56", ""],
    [bare(C80), "", "12,5", ""],
    ["1010", "", "3", ""],
    [bare(C50), "", "-1.250", ""],
  ];
  const want = `Import: 4 Zeilen übernommen · 1 neues Gebiet · 2 Werte mit Tausenderpunkt gelesen (z.B. „1.500“ als 1500) · ${ambiguous}`;
  const check = async (page, note) => {
    assert.deepEqual(note, { text: want, err: false });
    const s = await state(page);
    assert.deepEqual(s.gebiete.map((t) => [t.name, [...t.plzs].sort()]), [["Sachsen–Ost", under01]]);
    assert.deepEqual([data(s, "D01").wert, data(s, "D01").beschreibung], [1500, "Größe „groß“"]);
    assert.deepEqual([C10, C80, C50].map((k) => data(s, k).wert), [1234.56, 12.5, -1250]);
    assert.equal(Object.keys(s.flaechen).some((k) => k.endsWith("1010")), false, "1010 taken by neither country");
  };

  const page = await suite.open();
  await recordNotices(page);
  assert.equal(await page.evaluate(() => document.getElementById("selBasis").value), "plz2");
  await check(page, await paste(page, cells.map((r) => r.join("\t")).join("\n") + "\n"));
  // On the three-digit map, "761" is that map's unit D761.
  await setField(page, "selBasis", "plz3");
  assert.ok(german.some((k) => k.startsWith("D761")));
  assert.deepEqual(await paste(page, "PLZ\tWert\n761\t5\n"), { text: "Import: 1 Zeile übernommen", err: false });
  assert.equal(data(await state(page), "D761").wert, 5);
  await checkClean(page);

  const csvPage = await suite.open();
  await recordNotices(csvPage);
  const csv = cp1252(cells.map((r) => r.join(";")).join("\r\n") + "\r\n");
  await check(csvPage, await chooseFile(csvPage, "Kunden.csv", csv));
  await checkClean(csvPage);
});

test("value fields read thousands points, coordinates keep the decimal point", async () => {
  const page = await suite.open();
  await recordNotices(page);
  const [unitA, unitB] = await page.evaluate(() => zelvoStudioBridge.units().filter((u) => u.key.startsWith("D")).slice(3, 5).map((u) => u.key));
  // the table's "Wert"
  await clickId(page, "tbTable");
  await page.evaluate((key) => {
    const el = document.querySelector(`#utBody tr[data-k="${key}"] input[data-col="wert"]`);
    el.value = "2.500";
    el.dispatchEvent(new Event("change", { bubbles: true }));
  }, unitA);
  assert.equal(data(await state(page), unitA).wert, 2500);
  assert.equal(await page.locator(`#utBody tr[data-k="${unitA}"] input[data-col="wert"]`).inputValue(), "2500");
  // the unit dialog's "Wert"
  await page.evaluate((k) => openUnitDialog(k), unitB);
  await page.fill("#duWert", "-1.250,5");
  await clickId(page, "duOk");
  assert.equal(data(await state(page), unitB).wert, -1250.5);
  // a site by coordinates: "9.500" is 9.5 degrees
  await page.evaluate(() => {
    for (const [id, v] of [["soPlz", ""], ["soName", "Punkt"], ["soLon", "9.500"], ["soLat", "50.125"]]) document.getElementById(id).value = v;
    document.getElementById("btnSoAdd").click();
  });
  const site = (await state(page)).orte.at(-1);
  assert.deepEqual([site.name, site.lon, site.lat], ["Punkt", 9.5, 50.125]);
  await checkClean(page);
});

test("a workbook: date cells arrive as the sheet shows them, a formatted number as its number", async () => {
  const page = await suite.open();
  await recordNotices(page);
  // As Excel or Calc store them: a date is a serial number with a date
  // format (15.03.2027 is 46461), "1.500" shown by a thousands format is
  // the number 1500, and "1.500" typed into a text cell is text.
  const date = (z) => ({ t: "n", v: 46461, z });
  const karte = utils.aoa_to_sheet([["PLZ", "Gebiet", "Wert", "Beschreibung"], [bare(C10)], [bare(C80)], [bare(C50)]]);
  Object.assign(karte, {
    B2: date("DD.MM.YYYY"), C2: { t: "n", v: 1500, z: "#,##0" }, D2: date("m/d/yy"),
    C3: { t: "s", v: "1.500" },
    C4: date("DD.MM.YY"),
  });
  const standorte = utils.aoa_to_sheet([["Gruppe", "PLZ", "Name"], ["Filialen", bare(C80)]]);
  standorte.C2 = date("DD.MM.YYYY");
  const wb = utils.book_new();
  utils.book_append_sheet(wb, karte, "Karte");
  utils.book_append_sheet(wb, standorte, "Standorte");
  const note = await chooseFile(page, "Liste.xlsx", new Uint8Array(write(wb, { type: "array", bookType: "xlsx" })));
  assert.deepEqual(note, {
    text: "Import: 4 Zeilen übernommen · 1 neues Gebiet · 1 neuer Standort · 1 Wert mit Tausenderpunkt gelesen („1.500“ als 1500) · 1 Wert ohne Zahl ignoriert",
    err: false,
  });
  const s = await state(page);
  assert.deepEqual(s.gebiete.map((t) => [t.name, t.plzs]), [["15.03.2027", [C10]]]);
  assert.deepEqual([data(s, C10).wert, data(s, C10).beschreibung, data(s, C80).wert], [1500, "15.03.2027", 1500]);
  assert.equal(s.flaechen[C50], undefined, "a date is no value");
  assert.deepEqual(s.orte.map((o) => o.name), ["15.03.2027"]);
  await checkClean(page);
});

test("the empty template keeps postal codes as text: typed 01067 stays 01067", async () => {
  const page = await suite.open();
  await recordNotices(page);
  const file = await exportOf(page, "btnVorlage");
  assert.equal(file.name, "Zelvo_Importvorlage.xlsx");
  // The column's own style is what Excel and Calc give a cell typed into
  // it; the library reads no column styles, so the file's XML is read.
  const files = unzipSync(Uint8Array.from(file.bytes));
  const xfs = [...strFromU8(files["xl/styles.xml"]).match(/<cellXfs[^>]*>(.*?)<\/cellXfs>/)[1].matchAll(/<xf [^>]*?numFmtId="(\d+)"/g)].map((m) => m[1]);
  for (const [sheet, col] of [[1, 1], [2, 2]]) {
    const xml = strFromU8(files[`xl/worksheets/sheet${sheet}.xml`]);
    const style = new RegExp(`<col min="${col}" max="${col}"[^>]*? style="(\\d+)"`).exec(xml)?.[1];
    assert.equal(xfs[style], "49", `sheet ${sheet}: the postal-code column has the text format "@"`);
    const others = [...xml.matchAll(/<col min="(\d+)"[^>]*?>/g)].filter((m) => / style=/.test(m[0])).map((m) => Number(m[1]));
    assert.deepEqual(others, [col], `sheet ${sheet}: only that column`);
  }
  const wb = read(Uint8Array.from(file.bytes), { type: "array", cellNF: true });
  assert.deepEqual([wb.Sheets.Karte.A1.z, wb.Sheets.Standorte.B1.z], ["@", "@"]);
  // What Excel keeps in such a column when the user types 01067 and a value.
  const ws = wb.Sheets.Karte;
  ws.A2 = { t: "s", v: bare(D1), z: "@" };
  ws.C2 = { t: "n", v: 7 };
  ws["!ref"] = "A1:F2";
  const note = await chooseFile(page, "Zelvo_Importvorlage.xlsx", new Uint8Array(write(wb, { type: "array", bookType: "xlsx" })));
  assert.deepEqual(note, { text: "Import: 1 Zeile übernommen", err: false });
  assert.equal(data(await state(page), D1).wert, 7);
  await checkClean(page);
});
