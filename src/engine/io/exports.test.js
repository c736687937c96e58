import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "../state/defaults.js";
import { createPlzLookup } from "../state/lookup.js";
import { createTerritory } from "../state/territories.js";
import { setData } from "../state/unit-data.js";
import { addGroup, addSite } from "../state/sites.js";
import { snapshotJson } from "../state/snapshot.js";
import { RAW_FIXTURE } from "../../../tests/fixtures/geodata.js";
import { isExportFileName, exportFileName, fileNamePart, TEMPLATE_FILE_NAME, EXPORT_KINDS } from "./filename.js";
import { areaCsv, sitesCsv, csvText } from "./csv.js";
import { projectFileText, readProjectFile } from "./project-file.js";
import { emptyTemplate, filledTemplate } from "./templates.js";
import { parseImportFile, parsePastedText } from "./import-rows.js";
import { decodeText } from "./decode.js";
import { applyImport } from "./apply-import.js";

const lookup = createPlzLookup(RAW_FIXTURE);
const date = new Date(2026, 11, 18, 23, 59);

test("the export file-name rule", () => {
  const ok = ["Zelvo_.png", "Zelvo_Karte.png", "Zelvo_a.b.csv", "Zelvo_ :ü\u00a0.json", "Zelvo_" + "x".repeat(139) + ".xlsx"];
  const bad = [
    "Zelvo_", "Zelvo_png", "Zelvo_x.", "Zelvo_x.PNG", "zelvo_x.png", "Zelvo_" + "x".repeat(140) + ".xlsx",
    "Zelvo_" + "ü".repeat(71) + ".svg", "Zelvo_a/b.png", "Zelvo_a\\b.png", "Zelvo_\t.png", "Zelvo_\u007f.png",
    "Zelvo_\u0085.png", "Zelvo_x.txt", "Zelvo_\ud800.png", 5,
  ];
  for (const n of ok) assert.equal(isExportFileName(n), true, n);
  for (const n of bad) assert.equal(isExportFileName(n), false, String(n));
  assert.equal(new TextEncoder().encode(ok[4]).length, 150);
});

test("export names: kind, local date, sanitised user text, within 150 bytes", () => {
  assert.equal(exportFileName("Karte", "png", date), "Zelvo_Karte_2026-12-18.png");
  assert.equal(exportFileName("Gebietsdaten", "csv", date, "Vertrieb Süd/Ost: 2026?"), "Zelvo_Vertrieb_Süd_Ost_2026_Gebietsdaten_2026-12-18.csv");
  assert.equal(exportFileName("Projekt", "json", date, "\u0000\u0085..."), "Zelvo_Projekt_2026-12-18.json");
  const long = exportFileName("Karte", "svg", date, "Ä".repeat(200));
  assert.equal(isExportFileName(long), true);
  assert.ok(new TextEncoder().encode(long).length <= 150);
  assert.match(long, /^Zelvo_Ä+_Karte_2026-12-18\.svg$/);
  assert.throws(() => exportFileName("Karte", "exe", date), RangeError);
  assert.equal(fileNamePart(' a  <b> "c" '), "a_b_c");
  assert.equal(fileNamePart("Team 🚀 Süd\ud800"), "Team_🚀_Süd");
  assert.equal(isExportFileName(TEMPLATE_FILE_NAME), true);
  for (const [kind, ext] of Object.values(EXPORT_KINDS)) {
    const name = exportFileName(kind, ext, date, "Projekt X");
    assert.equal(isExportFileName(name), true, name);
    assert.notEqual(name, TEMPLATE_FILE_NAME);
  }
});

function filled() {
  let s = defaultState();
  s = setData(s, "D10115", { wert: 1234.5, beschreibung: 'Kunde "A"; <b>' });
  s = setData(s, "C8001", { wert: -2, farbe: "#00ff00" });
  s = createTerritory(s, ["D10178", "A1010"], { name: "Nord;Ost", farbe: "#ff0000" }).state;
  s = addGroup(s, { name: "Filialen" }).state;
  s = addSite(s, { g: 1, plzKey: "A1020", name: "Wien 2", radius: 12.5 }).state;
  s = addSite(s, { g: 1, lon: 13.4, lat: 52.52, name: "Punkt" }).state;
  return s;
}
const units = [
  { key: "D10115", name: "10115 Berlin Mitte", plzs: ["D10115"] },
  { key: "C8001", name: "8001 Zürich", plzs: ["C8001"] },
  { key: "D8", name: "PLZ 8", plzs: ["D80331"] },
];

test("the area table: BOM, semicolons, decimal comma, quoted texts, territory rows", () => {
  const text = areaCsv(filled(), units, lookup);
  const lines = text.split("\r\n");
  assert.equal(text[0], "\ufeff");
  assert.deepEqual(lines.slice(0, 5), [
    "\ufeffPLZ;Name;Typ;Gebiet;Wert;Beschreibung;Farbe;Einwohner (DE);Anzahl PLZ;PLZ-Liste",
    '10115;10115 Berlin Mitte;Fläche;;1234,5;"Kunde ""A""; <b>";;0;1;10115',
    "CH-8001;8001 Zürich;Fläche;;-2;;#00ff00;;1;CH-8001",
    "D8;PLZ 8;Fläche;;;;;2000;1;80331",
    'G:1;"Nord;Ost";Gebiet;"Nord;Ost";;;#ff0000;3520;2;A-1010, 10178',
  ]);
  assert.equal(lines[5], "");
  assert.equal(csvText([[" x"]]), '\ufeff" x"\r\n');
});

test("the area table reads back through the import whatever its texts hold", () => {
  // A tab in a description (from an imported workbook) must not make the
  // import take the file for tab-separated cells.
  let s = setData(defaultState(), "D10115", { wert: 1.5, beschreibung: "a\tb" });
  s = setData(s, "D80331", { wert: 2, beschreibung: ' "q" ; x\r\ny ' });
  const text = decodeText(new TextEncoder().encode(areaCsv(s, [units[0], units[2]], lookup))).text;
  const rows = parsePastedText(text, "karte").karte;
  // D8 shows what its postal code holds; cells are read back trimmed
  assert.deepEqual(rows.map((r) => [r.plz, r.wert, r.beschreibung]), [
    ["10115", 1.5, "a\tb"],
    ["D8", 2, '"q" ; x\r\ny'],
  ]);
});

test("the sites table reads back through the import", () => {
  const s = filled();
  const text = sitesCsv(s);
  assert.equal(text.split("\r\n")[1], "Filialen;A-1020;Wien 2;;;12,5;circle;" + s.gruppen[0].farbe);
  const rows = parsePastedText(decodeText(new TextEncoder().encode(text)).text, "standorte").standorte;
  assert.deepEqual(rows, [
    { gruppe: "Filialen", plz: "A-1020", name: "Wien 2", lon: null, lat: null, radius: 12.5 },
    { gruppe: "Filialen", plz: "", name: "Punkt", lon: 13.4, lat: 52.52, radius: null },
  ]);
});

test("project file: save → load gives the same state; bad files keep a German message", () => {
  const s = filled();
  const text = projectFileText(s, { name: "Test" });
  const back = readProjectFile(text);
  assert.equal(snapshotJson(back.state, []), snapshotJson(s, []));
  assert.equal(back.name, "Test");
  assert.deepEqual(readProjectFile("\ufeff" + text).warnings, []);
  const wrap = (state, version = 1) => JSON.stringify({ format: "zelvo-projekt", version, state });
  const cases = [
    ["", "Die Projektdatei ist kein lesbares JSON."],
    ["{", "Die Projektdatei ist kein lesbares JSON."],
    ['{"gebiete": []}', "Die Datei ist keine Zelvo-Projektdatei."],
    [wrap({}, 2), "Die Projektdatei stammt aus einer neueren Programmversion."],
    [wrap({}, "1"), "Die Projektdatei hat keine gültige Version."],
    [wrap(null), "Projektdatei nicht geladen – Ungültiger Kartenstand: kein Objekt."],
    [wrap({ gebiete: [{ id: 1, name: "x", plzs: "D10115" }] }), "Projektdatei nicht geladen – Ungültiger Kartenstand: „gebiete[0].plzs“ ist keine Liste."],
  ];
  for (const [t, msg] of cases) assert.throws(() => readProjectFile(t), { message: msg }, t);
});

test("templates: the empty one imports nothing, the pre-filled one round-trips edits", async () => {
  const { read, utils, write } = await import("@e965/xlsx");
  const empty = parseImportFile(emptyTemplate(), TEMPLATE_FILE_NAME, "karte");
  assert.deepEqual(empty, { karte: [], standorte: [], withoutNumber: 0, thousandsReadings: 0, thousandsExample: "" });

  const s = filled();
  const bytes = filledTemplate(s, units);
  assert.ok(bytes instanceof Uint8Array);
  // a user edits two values in the workbook and saves it
  const wb = read(bytes, { type: "array" });
  const karte = utils.sheet_to_json(wb.Sheets.Karte, { header: 1, defval: "" });
  assert.deepEqual(karte[0], ["PLZ", "Gebiet", "Wert", "Beschreibung", "Farbe", "Name"]);
  assert.deepEqual(karte.slice(1).map((r) => r[0]), ["10115", "CH-8001", "D8", "G:1"]);
  karte[3][2] = "77,5"; // D8, typed as text with a decimal comma
  karte[4][2] = 11; // the territory
  wb.Sheets.Karte = utils.aoa_to_sheet(karte);
  const edited = new Uint8Array(write(wb, { type: "array", bookType: "xlsx" }));

  const rows = parseImportFile(edited, "Zelvo_Vorlage.xlsx", "karte");
  const unitKeys = new Map(units.map((u) => [u.key, u.plzs]));
  const { state, counts } = applyImport(s, rows, { ...lookup, hasUnit: (k) => unitKeys.has(k), unitPlzs: (k) => unitKeys.get(k) });
  assert.equal(state.flaechen.D8.wert, 77.5);
  assert.equal(state.gebiete[0].wert, 11);
  assert.equal(state.flaechen.D10115.wert, 1234.5, "untouched rows keep their values");
  assert.equal(state.orte.length, 2, "sites come back matched, not doubled");
  assert.equal(counts.notFoundCount, 0);
});

test("the pre-filled template's sites: an edited radius comes back to the same site", async () => {
  const { read, utils, write } = await import("@e965/xlsx");
  const s = filled();
  const wb = read(filledTemplate(s, []), { type: "array" });
  const so = utils.sheet_to_json(wb.Sheets.Standorte, { header: 1, defval: "" });
  assert.deepEqual(so.slice(1), [
    ["Filialen", "A-1020", "Wien 2", "", "", 12.5],
    ["Filialen", "", "Punkt", 13.4, 52.52, ""],
  ]);
  so[1][5] = "30";
  so.push(["Neu", "80331", "München", "", "", ""]);
  wb.Sheets.Standorte = utils.aoa_to_sheet(so);
  const rows = parseImportFile(new Uint8Array(write(wb, { type: "array", bookType: "xlsx" })), "v.xlsx", "standorte");
  const { state, counts } = applyImport(s, rows, lookup);
  assert.deepEqual(state.orte.map((o) => [o.id, o.name, o.radius]), [[1, "Wien 2", 30], [2, "Punkt", null], [3, "München", null]]);
  assert.deepEqual(state.gruppen.map((g) => g.name), ["Filialen", "Neu"]);
  assert.deepEqual([counts.sitesUpdated, counts.sitesAdded], [2, 1]);
});
