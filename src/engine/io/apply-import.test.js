import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "../state/defaults.js";
import { createPlzLookup } from "../state/lookup.js";
import { createTerritory } from "../state/territories.js";
import { validateState } from "../state/validate.js";
import { RAW_FIXTURE } from "../../../tests/fixtures/geodata.js";
import { applyImport } from "./apply-import.js";
import { importNotice } from "./texts.js";
import { parsePastedText } from "./import-rows.js";

const lookup = createPlzLookup(RAW_FIXTURE);
const row = (plz, gebiet = "", wert = null, beschreibung = "", farbe = "") => ({ plz, gebiet, wert, beschreibung, farbe });

test("map rows set values, descriptions and colours by postal key", () => {
  const s0 = defaultState();
  const { state, counts } = applyImport(s0, { karte: [row("10115", "", 2), row("10115", "", 3.5, "<b>VIP</b>", "#F00"), row("1067", "", 1), row("A-1010", "", null, "", "lila")] }, lookup);
  assert.deepEqual({ ...state.flaechen.D10115 }, { wert: 5.5, beschreibung: "<b>VIP</b>", farbe: "#ff0000" });
  assert.equal(state.flaechen.D01067.wert, 1);
  assert.equal(state.flaechen.A1010, undefined, "nothing valid for it");
  assert.equal(Object.keys(s0.flaechen).length, 0, "input untouched");
  assert.equal(counts.accepted, 4);
  assert.equal(counts.invalidColours, 1);
  assert.doesNotThrow(() => validateState(state));
});

test("an empty value cell keeps the value that is there", () => {
  const first = applyImport(defaultState(), { karte: [row("10115", "", 7)] }, lookup).state;
  const second = applyImport(first, { karte: [row("10115", "", null, "neu")] }, lookup).state;
  assert.deepEqual({ ...second.flaechen.D10115 }, { wert: 7, beschreibung: "neu", farbe: "" });
});

test("territories by name: created or extended, one territory per postal code", () => {
  const s = createTerritory(defaultState(), ["D80331", "C8001"], { name: "Süd", farbe: "#00ff00" }).state;
  const rows = [
    row("10115", "Nord", 1, "", "#0000ff"),
    row("10178", " nord "),
    row("80331", "Nord"), // taken from Süd: the import wins over the map
    row("10115", "Ost"), // already Nord in this import: the first stays
    row("A-1010", "süd"),
  ];
  const { state, counts } = applyImport(s, { karte: rows }, lookup);
  assert.deepEqual(state.gebiete.map((t) => [t.id, t.name, t.plzs, t.farbe]), [
    [1, "Süd", ["A1010", "C8001"], "#00ff00"],
    [2, "Nord", ["D10115", "D10178", "D80331"], "#0000ff"],
  ]);
  assert.equal(state.flaechen.D10115.farbe, "", "the colour of a territory row colours the territory");
  assert.deepEqual([counts.territoriesMade, counts.territoriesExtended, counts.conflicts, counts.moved], [1, 1, 1, 1]);
  assert.doesNotThrow(() => validateState(state));
});

test("rows naming units and territories by key, as the pre-filled template does", () => {
  const s = createTerritory(defaultState(), ["D10115"], { name: "T" }).state;
  const units = new Map([["D1", ["D10115", "D10178", "D01067"]]]);
  const unitLookup = { ...lookup, hasUnit: (k) => units.has(k), unitPlzs: (k) => units.get(k) };
  const { state, counts } = applyImport(s, { karte: [row("D1", "", 40), row("G:1", "", 9, "tb", "#abcdef"), row("G:5", "", 1)] }, unitLookup);
  assert.equal(state.flaechen.D1.wert, 40);
  assert.deepEqual([state.gebiete[0].wert, state.gebiete[0].beschreibung, state.gebiete[0].farbe], [9, "tb", "#abcdef"]);
  assert.deepEqual([counts.accepted, counts.notFoundCount, counts.notFoundExamples], [2, 1, ["G:5"]]);
});

test("a territory name on a row that names a coarse unit takes all its codes", () => {
  const units = new Map([["D1", ["D10115", "D10178"]]]);
  const unitLookup = { ...lookup, hasUnit: (k) => units.has(k), unitPlzs: (k) => units.get(k) };
  const { state } = applyImport(defaultState(), { karte: [row("D1", "Mitte", 5)] }, unitLookup);
  assert.deepEqual(state.gebiete.map((t) => [t.name, t.plzs]), [["Mitte", ["D10115", "D10178"]]]);
  assert.equal(state.flaechen.D1.wert, 5);
});

test("site rows: groups by name, sites matched again instead of doubled", () => {
  const rows = [
    { gruppe: "Filialen", plz: "A-1010", name: "Wien", lon: null, lat: null, radius: 25 },
    { gruppe: "", plz: "", name: "Punkt", lon: 13.4, lat: 52.5, radius: null },
    { gruppe: "Filialen", plz: "99999", name: "Nirgends", lon: null, lat: null, radius: null },
    { gruppe: "Filialen", plz: "", name: "Ohne", lon: 500, lat: 1, radius: null },
  ];
  const first = applyImport(defaultState(), { standorte: rows }, lookup);
  assert.deepEqual(first.state.gruppen.map((g) => g.name), ["Filialen", "Standorte"]);
  assert.deepEqual(first.state.orte.map((o) => [o.g, o.plz, o.name, o.lon, o.radius]), [
    [1, "A-1010", "Wien", null, 25],
    [2, "", "Punkt", 13.4, null],
  ]);
  assert.deepEqual([first.counts.sitesAdded, first.counts.notFoundCount, first.counts.withoutCode, first.counts.groupsMade], [2, 1, 1, 2]);
  const again = applyImport(first.state, { standorte: [{ ...rows[0], gruppe: "FILIALEN", radius: 40 }] }, lookup);
  assert.equal(again.state.orte.length, 2);
  assert.equal(again.state.orte[0].radius, 40);
  assert.equal(again.counts.sitesUpdated, 1);
  assert.doesNotThrow(() => validateState(again.state));
});

test("the notices the engine shows", () => {
  const cases = [
    // pasted text, notice, error flag
    ["PLZ\tWert\n10115\t3\n80331\tviel\n99999\t1\n", "Import: 2 Zeilen übernommen · 1 Wert ohne Zahl ignoriert · 1 PLZ nicht gefunden (99999)", false],
    ["PLZ\tWert\n99999\t1\n12\t2\nABC\t3\n", "Keine verwertbare Zeile gefunden. · 3 PLZ nicht gefunden (99999, 12, ABC)", true],
    ["PLZ\tWert\n", "Keine verwertbare Zeile gefunden.", true],
    ["PLZ\tFarbe\n10115\tblau\n", "Import: 1 Zeile übernommen · 1 ungültige Farbe ignoriert", false],
    // Austria and Switzerland both have 1010: where the list does not tell, neither is guessed
    ["1010\t1\n10115\t2\nCH-8001\t1\n", "Import: 2 Zeilen übernommen · 1 PLZ mehrdeutig, bitte mit Länderkennung angeben (1010: A-1010 oder CH-1010)", false],
    ["1010\t1\n", "Keine verwertbare Zeile gefunden. · 1 PLZ mehrdeutig, bitte mit Länderkennung angeben (1010: A-1010 oder CH-1010)", true],
    ["4103\t1\n", "Keine verwertbare Zeile gefunden. · 1 PLZ mehrdeutig, bitte mit Länderkennung angeben (4103: 04103 oder CH-4103)", true],
    // the rest of the column tells how a bare four-digit code is meant
    ["PLZ\tWert\n10115\t1\n4103\t2\n1067\t3\n", "Import: 3 Zeilen übernommen · 2 vierstellige PLZ als deutsche mit führender 0 gelesen (z.B. „4103“ als 04103)", false],
    ["PLZ\tWert\nA-1020\t1\n1010\t2\n", "Import: 2 Zeilen übernommen · 1 PLZ ohne Länderkennung als österreichische gelesen („1010“ als A-1010)", false],
    ["PLZ\tWert\n1020\t1\n1010\t2\n", "Import: 2 Zeilen übernommen · 2 PLZ ohne Länderkennung als österreichische gelesen (z.B. „1020“ als A-1020)", false],
    ["PLZ\tWert\n8001\t1\n4103\t2\n1010\t2\n", "Import: 3 Zeilen übernommen · 3 PLZ ohne Länderkennung als schweizerische gelesen (z.B. „8001“ als CH-8001)", false],
    ["PLZ\tWert\nCH-8001\t1\n4103\t2\n", "Import: 2 Zeilen übernommen · 1 PLZ ohne Länderkennung als schweizerische gelesen („4103“ als CH-4103)", false],
    // only readings that could have been meant otherwise are counted
    ["PLZ\tWert\n10115\t1.500\n10178\t-1.234,5\n80331\t-1.250\n", "Import: 3 Zeilen übernommen · 2 Werte mit Tausenderpunkt gelesen (z.B. „1.500“ als 1500)", false],
    ["PLZ\tWert\n10115\t1.500.000\n", "Import: 1 Zeile übernommen", false],
    // a point decimal elsewhere in the column makes "1.500" a decimal too
    ["PLZ\tWert\n10115\t1.500\n10178\t-1.234,5\n80331\t1.5\n", "Import: 3 Zeilen übernommen", false],
    ["90001\t1\n90002\t1\n90003\t1\n90004\t1\n90005\t1\n90006\t1\n", "Keine verwertbare Zeile gefunden. · 6 PLZ nicht gefunden (90001, 90002, 90003, 90004, 90005, …)", true],
  ];
  for (const [text, notice, error] of cases) {
    const { counts } = applyImport(defaultState(), parsePastedText(text, "karte"), lookup);
    assert.deepEqual(importNotice(counts), { text: notice, error }, JSON.stringify(text));
  }
});

test("bare four-digit numbers name the four-digit map's units only in a column of such numbers", () => {
  const units = new Map([["D1011", ["D10115"]], ["D1017", ["D10178"]], ["D0106", ["D01067"]]]);
  const plz4 = { ...lookup, hasUnit: (k) => units.has(k), unitPlzs: (k) => units.get(k) };
  const only = applyImport(defaultState(), { karte: [row("1011", "", 2), row("1017", "", 3)] }, plz4);
  assert.deepEqual([only.state.flaechen.D1011?.wert, only.state.flaechen.D1017?.wert], [2, 3]);
  assert.equal(importNotice(only.counts).text, "Import: 2 Zeilen übernommen · 2 vierstellige Zahlen als Flächen der 4-stelligen PLZ gelesen (z.B. „1011“ als PLZ 1011)");
  // beside five-digit codes a four-digit one lost its zero: 01011 is no code
  const mixed = applyImport(defaultState(), { karte: [row("1011", "", 2), row("10178", "", 3), row("1067", "", 4)] }, plz4);
  assert.deepEqual([mixed.state.flaechen.D1011, mixed.state.flaechen.D10178?.wert, mixed.state.flaechen.D01067?.wert], [undefined, 3, 4]);
  assert.deepEqual([mixed.counts.notFoundExamples, mixed.counts.reading, mixed.counts.readingRows], [["1011"], "D", 1]);
});

test("bare digits that name a German unit of the base map, and codes of two countries", () => {
  // The two-digit map's units as the base map keys them.
  const units = new Map([["D01", ["D01067"]], ["D10", ["D10115", "D10178"]], ["A10", ["A1010", "A1020"]]]);
  const unitLookup = { ...lookup, hasUnit: (k) => units.has(k), unitPlzs: (k) => units.get(k) };
  const rows = [row("01", "Ost", 5), row("10", "", 2), row("D10", "", 3), row("1020", "", 1), row("1010", "", 4), row("7", "", 1), row("CH-8001", "", 1)];
  const { state, counts } = applyImport(defaultState(), { karte: rows }, unitLookup);
  assert.deepEqual(state.gebiete.map((t) => [t.name, t.plzs]), [["Ost", ["D01067"]]]);
  assert.deepEqual([state.flaechen.D01.wert, state.flaechen.D10.wert, state.flaechen.A1020.wert], [5, 5, 1], "bare and keyed form add up");
  assert.deepEqual([counts.accepted, counts.ambiguous, counts.ambiguousExamples, counts.notFoundExamples], [5, 1, ["1010: A-1010 oder CH-1010"], ["7"]]);
  // a site row with such a code: placed by its coordinates, the code named
  const so = applyImport(defaultState(), { standorte: [{ gruppe: "", plz: "1010", name: "x", lon: 16.37, lat: 48.21, radius: null }] }, lookup);
  assert.deepEqual([so.state.orte.length, so.state.orte[0].plz, so.counts.ambiguous, so.counts.notFoundCount], [1, "", 1, 0]);
});
