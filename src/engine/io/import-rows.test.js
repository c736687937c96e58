import { test } from "node:test";
import assert from "node:assert/strict";
import { utils, write } from "@e965/xlsx";
import { matchColumns, MAP_FIELDS, SITE_FIELDS, parsePastedText, parseImportFile, parsePipelineAnswer, rowsFromCells } from "./import-rows.js";

const cols = (headings, fields = MAP_FIELDS) => matchColumns(headings, fields);

test("headings matched by candidates, candidate order before heading order", () => {
  const cases = [
    [["Umsatz", "Wert", "PLZ"], { plz: 2, gebiet: -1, wert: 1, beschreibung: -1, farbe: -1 }],
    [["Postleitzahl", "PLZ-Bereich"], { plz: 1, gebiet: -1, wert: -1, beschreibung: -1, farbe: -1 }],
    [["PLZ", "Gebietsname", "Anzahl Kunden", "Bemerkung", "Farbe"], { plz: 0, gebiet: 1, wert: 2, beschreibung: 3, farbe: 4 }],
    // a heading another field took is used again only when nothing else fits
    [["PLZ", "Gebietswert", "Wert"], { plz: 0, gebiet: 1, wert: 2, beschreibung: -1, farbe: -1 }],
    [["PLZ", "Gebietswert"], { plz: 0, gebiet: 1, wert: 1, beschreibung: -1, farbe: -1 }],
    [["ORT", "KUNDEN"], { plz: -1, gebiet: -1, wert: -1, beschreibung: -1, farbe: -1 }],
    // the postal-code column is never the territory's too
    [["PLZ-Gebiet", "Umsatz"], { plz: 0, gebiet: -1, wert: 1, beschreibung: -1, farbe: -1 }],
    [["PLZ-Gebiet", "Gebiet", "Umsatz"], { plz: 0, gebiet: 1, wert: 2, beschreibung: -1, farbe: -1 }],
  ];
  for (const [headings, want] of cases) assert.deepEqual(cols(headings), want, headings.join());
  assert.deepEqual(cols(["Gruppenname", "Standortname", "PLZ", "Längengrad", "Breitengrad", "Umkreis km"], SITE_FIELDS), {
    gruppe: 0, plz: 2, name: 1, lon: 3, lat: 4, radius: 5,
  });
});

test("pasted cells with and without a heading line", () => {
  const cases = [
    // text, expected map rows as [plz, gebiet, wert, beschreibung, farbe], values without a number
    ["PLZ\tUmsatz\n10115\t12,5\n80331\tk.A.\n", [["10115", "", 12.5, "", ""], ["80331", "", null, "", ""]], 1],
    ["10115\t1.234,56\n1067\t7", [["10115", "", 1234.56, "", ""], ["1067", "", 7, "", ""]], 0],
    ["10115\tNord\n80331\tSüd", [["10115", "Nord", null, "", ""], ["80331", "Süd", null, "", ""]], 0],
    ["10115\tNord\t5\t<b>x</b>\t#f00", [["10115", "Nord", 5, "<b>x</b>", "#f00"]], 0],
    ["Gebiet;PLZ;Wert\nNord;10115;3\n;;\nSüd;80331;", [["10115", "Nord", 3, "", ""], ["80331", "Süd", null, "", ""]], 0],
    ["", [], 0],
  ];
  for (const [text, rows, withoutNumber] of cases) {
    const r = parsePastedText(text, "karte");
    assert.deepEqual(r.karte.map((x) => [x.plz, x.gebiet, x.wert, x.beschreibung, x.farbe]), rows, JSON.stringify(text));
    assert.equal(r.withoutNumber, withoutNumber, JSON.stringify(text));
    assert.deepEqual(r.standorte, []);
  }
  const so = parsePastedText("Gruppe;PLZ;Name;Längengrad;Breitengrad;Radius\nFilialen;A-1010;Wien;16,37;48,21;25", "standorte");
  assert.deepEqual(so.standorte, [{ gruppe: "Filialen", plz: "A-1010", name: "Wien", lon: 16.37, lat: 48.21, radius: 25 }]);
});

test("a CSV file in Windows-1252 with semicolons", () => {
  const bytes = new Uint8Array([...Buffer.from("PLZ;Gebiet;Wert\n10115;", "latin1"), 0x53, 0xfc, 0x64, ...Buffer.from(";2,5\n", "latin1")]);
  const r = parseImportFile(bytes, "kunden.CSV", "karte");
  assert.equal(r.encoding, "windows-1252");
  assert.deepEqual(r.karte, [{ plz: "10115", gebiet: "Süd", wert: 2.5, beschreibung: "", farbe: "" }]);
});

function workbook(sheets) {
  const wb = utils.book_new();
  for (const [name, rows] of sheets) utils.book_append_sheet(wb, utils.aoa_to_sheet(rows), name);
  return new Uint8Array(write(wb, { type: "array", bookType: "xlsx" }));
}

test("a workbook with the sheets Karte and Standorte imports both, whatever the tab", () => {
  const bytes = workbook([
    ["Karte", [["PLZ", "Wert"], [1067, 3], ["A-1010", "x"]]],
    ["Notizen", [["nichts"]]],
    ["Standorte", [["Gruppe", "PLZ", "Name"], ["G", "10115", "Mitte"]]],
  ]);
  const r = parseImportFile(bytes, "liste.xlsx", "standorte");
  assert.deepEqual(r.karte.map((x) => [x.plz, x.wert]), [["1067", 3], ["A-1010", null]]);
  assert.deepEqual(r.standorte.map((x) => [x.gruppe, x.plz, x.name]), [["G", "10115", "Mitte"]]);
  assert.equal(r.withoutNumber, 1);
  // without those sheets the first sheet is read as the chosen kind
  const other = parseImportFile(workbook([["Tabelle1", [["Postleitzahl", "Umsatz"], ["80331", 9]]]]), "a.xlsx", "karte");
  assert.deepEqual(other.karte.map((x) => [x.plz, x.wert]), [["80331", 9]]);
  assert.throws(() => parseImportFile(new Uint8Array([0x50, 0x4b, 0x03, 0x04, 1, 2]), "kaputt.xlsx", "karte"), /ließ sich nicht lesen/);
});

test("the pipeline's answer is taken member by member", () => {
  const r = parsePipelineAnswer('{"karte": [{"plz": "10115", "gebiet": "Nord", "wert": 19.5, "beschreibung": "", "farbe": "", "x": 1}, 5], "standorte": []}');
  assert.deepEqual(r, { karte: [{ plz: "10115", gebiet: "Nord", wert: 19.5, beschreibung: "", farbe: "" }], standorte: [], withoutNumber: 0 });
  // the program's count of value cells it could not read joins the page's
  const counted = parsePipelineAnswer('{"karte": [{"plz": "10115", "wert": "viel"}], "standorte": [], "ungelesen": 3}');
  assert.equal(counted.withoutNumber, 4);
  for (const odd of ['"3"', "-2", "1.5", "null"]) assert.equal(parsePipelineAnswer(`{"karte": [], "ungelesen": ${odd}}`).withoutNumber, 0, odd);
  assert.throws(() => parsePipelineAnswer("nope"), /kein lesbares JSON/);
  assert.throws(() => parsePipelineAnswer('{"karte": 3}'), /kein gültiges Format/);
});

test("rows of cells keep markup characters as plain text", () => {
  const { rows } = rowsFromCells([["10115", "<img src=x onerror=alert(1)>", "", "&amp;"]], "karte");
  assert.deepEqual([rows[0].gebiet, rows[0].beschreibung], ["<img src=x onerror=alert(1)>", "&amp;"]);
});

test("a long paste without a heading line is read whole", () => {
  // Hundreds of thousands of rows: counting the columns must not put every
  // row on the call stack.
  const lines = [];
  for (let i = 0; i < 200000; i++) lines.push(`${10000 + (i % 90000)}\t${i % 7}`);
  const r = parsePastedText(lines.join("\n"), "karte");
  assert.equal(r.karte.length, 200000);
  assert.deepEqual(r.karte[199999], { plz: String(10000 + (199999 % 90000)), gebiet: "", wert: 199999 % 7, beschreibung: "", farbe: "" });
});
