import { test } from "node:test";
import assert from "node:assert/strict";
import { findResults, rankResults, territoryResults } from "./results.js";
import { COMMANDS, commandHits } from "./commands.js";
import { buildPlaceIndex } from "./places.js";

test("the command table in order, with icons and actions", () => {
  assert.deepEqual(COMMANDS.map((c) => [c.label, c.icon, c.action]), [
    ["Karte öffnen", "map", { section: "karte" }],
    ["Auswahl öffnen", "select", { section: "auswahl" }],
    ["Gebiete öffnen", "areas", { section: "gebiete" }],
    ["Standorte öffnen", "pin", { section: "standorte" }],
    ["Stil öffnen", "style", { section: "stil" }],
    ["Ebenen öffnen", "layers", { section: "ebenen" }],
    ["Daten öffnen", "import", { section: "daten" }],
    ["Export öffnen", "export", { section: "export" }],
    ["Tabelle öffnen", "table", { click: "tbTable" }],
    ["Ganze Karte zeigen", "fit", { click: "tbFit" }],
    ["Auf die Auswahl zoomen", "zoomsel", { click: "tbZoomSel" }],
    ["Auswahl umkehren", "select", { click: "btnSelInv" }],
    ["Lasso-Werkzeug", "lasso", { lasso: true }],
    ["Rückgängig", "undo", { history: "undo" }],
    ["Wiederholen", "redo", { history: "redo" }],
    ["Projekt speichern", "export", { click: "btnSave" }],
  ]);
  assert.deepEqual(commandHits("offnen").length, 9);
  assert.deepEqual(commandHits("ruck").map((c) => c.label), ["Rückgängig"]);
});

const PLZ = {
  A1010: ["Wien"],
  C8001: ["Zürich"],
  D80331: ["München"],
  D80333: ["München"],
  D80335: ["München"],
  D95213: ["Münchberg"],
  D83001: ["Münchsdorf"],
  D20095: ["Hamburg"],
  C9490: ["Vaduz", 51],
};
const UNITS = [
  { key: "D8", name: "8", count: 4, plzs: ["D80331", "D80333", "D80335", "D83001"] },
  { key: "D9", name: "9", count: 1, plzs: ["D95213"] },
  { key: "C8", name: "8", count: 1, plzs: ["C8001"] },
  { key: "C949", name: "949", count: 1, plzs: ["C9490"] },
];

function sources({ territories = [], units = UNITS, plz = PLZ, bridge = true } = {}) {
  let index;
  return {
    territories: bridge ? () => territories : null,
    units: bridge ? () => units : null,
    unitPlzs: (key) => units.find((u) => u.key === key)?.plzs ?? [],
    plz,
    places: () => (index ??= buildPlaceIndex(plz)),
  };
}
const summary = (results) => results.map((r) => `${r.kind}:${r.label}`);

test("commands only after '>': the first nine, or those containing the rest", () => {
  for (const [text, want] of [
    [">", COMMANDS.slice(0, 9).map((c) => c.label)],
    ["> tab", ["Tabelle öffnen"]],
    [">TAB", ["Tabelle öffnen"]],
    [">  ", COMMANDS.slice(0, 9).map((c) => c.label)],
    [">münchen", []],
  ]) assert.deepEqual(findResults(text, sources()).map((r) => r.label), want, text);
  assert.ok(findResults(">", sources()).every((r) => r.kind === "Befehl"));
});

test("an empty or blank text finds nothing", () => {
  for (const text of ["", "   ", null]) assert.deepEqual(findResults(text, sources()), []);
});

test("territories: beginnings before inner matches, both before units and places", () => {
  const territories = [
    { name: "Nord München", plzs: ["D80331"] },
    { name: "München Süd", plzs: ["D80333", "D80335"] },
  ];
  const got = findResults("münch", sources({ territories }));
  assert.deepEqual(summary(got), [
    "Gebiet:München Süd",
    "Gebiet:Nord München",
    "Ort:München", // more postal codes first
    "Ort:Münchberg",
    "Ort:Münchsdorf",
  ]);
  assert.deepEqual([got[0].position, got[0].meta, got[1].position, got[1].meta], [1, "2 PLZ", 0, "1 PLZ"]);
  assert.deepEqual(territoryResults([{ name: "A" }, { name: "Ab", plzs: [] }], "a").map((r) => r.meta), ["0 PLZ", "0 PLZ"]);
});

test("ties: same priority and size go by German collation, then by order found", () => {
  const r = (label, priority, size) => ({ label, priority, size });
  const ranked = rankResults([r("Zell", 3, 1), r("Ärzen", 3, 1), r("Aachen", 3, 1), r("Oz", 2), r("Ober", 3, 5), r("Zell", 3, 1, "second")]);
  assert.deepEqual(ranked.map((x) => x.label), ["Oz", "Ober", "Aachen", "Ärzen", "Zell", "Zell"]);
  const a = { label: "X", priority: 2, id: 1 };
  const b = { label: "X", priority: 2, id: 2 };
  assert.deepEqual(rankResults([a, b]).map((x) => x.id), [1, 2]);
  assert.deepEqual(rankResults([b, a]).map((x) => x.id), [2, 1]);
});

test("postal codes: units of the base map, prefixes restrict the country", () => {
  for (const [text, want] of [
    // equal priority and no size: the labels' order, not the base map's
    ["8", ["Fläche:CH 8", "Fläche:DE 8"]],
    ["CH-8001", ["Fläche:CH 8"]],
    ["ch 80", ["Fläche:CH 8"]],
    ["D-8", ["Fläche:DE 8"]],
    ["95", ["Fläche:DE 9"]],
    // Liechtenstein's codes are "C" keys of its state: its own prefixes find them, labelled LI
    ["FL-9490", ["Fläche:LI 949"]],
    ["FL 9490", ["Fläche:LI 949"]],
    ["LI-9490", ["Fläche:LI 949"]],
    ["LI 9", ["Fläche:LI 949"]],
    ["FL-8", []],
    ["CH-9490", ["Fläche:LI 949"]],
  ]) assert.deepEqual(summary(findResults(text, sources())), want, text);
});

test("postal codes held by no unit come from the geodata", () => {
  for (const [text, label, meta] of [
    ["A-1010", "AT 1010 Wien", ""],
    ["1", "AT 1010 Wien", ""],
    ["20", "DE 20095 Hamburg", ""],
    ["CH8", "CH 8001 Zürich", ""],
    ["d8", "PLZ 8…", "4 PLZ"],
  ]) {
    const [first] = findResults(text, sources({ units: [] }));
    assert.deepEqual([first.kind, first.label, first.meta], ["PLZ", label, meta], text);
  }
  const two = findResults("8", sources({ units: [] }))[0];
  assert.deepEqual([two.label, two.meta, two.plzs.length], ["PLZ 8…", "5 PLZ", 5]);
  assert.deepEqual(summary(findResults("9", sources({ units: [], plz: null }))).filter((s) => !s.startsWith("Befehl")), []);
});

test("without the bridge: no territories and no postal codes, places and commands still", () => {
  const got = findResults("8", sources({ bridge: false }));
  assert.ok(got.every((r) => r.kind === "Befehl"));
  assert.deepEqual(summary(findResults("wien", sources({ bridge: false }))), ["Ort:Wien"]);
});

test("at most eight results, then two command hits; six command hits when nothing else", () => {
  const units = Array.from({ length: 15 }, (_, i) => ({ key: "u" + i, name: "Teil " + i, count: 1, plzs: ["D1" + String(i).padStart(4, "0")] }));
  const got = findResults("1", sources({ units }));
  assert.equal(got.length, 8);
  assert.ok(got.every((r) => r.kind === "Fläche"), "no command contains the digit");
  const withHits = findResults("a", sources({ territories: Array.from({ length: 10 }, (_, i) => ({ name: "Gebiet A" + i, plzs: [] })) }));
  assert.deepEqual(withHits.slice(8).map((r) => r.label), ["Karte öffnen", "Auswahl öffnen"]);
  assert.equal(withHits.length, 10);
  assert.deepEqual(findResults("öffnen", sources()).map((r) => r.label), COMMANDS.slice(0, 6).map((c) => c.label));
  assert.deepEqual(findResults("zzz", sources()), []);
});

test("one letter finds no place; the umlaut folds both ways", () => {
  assert.deepEqual(summary(findResults("m", sources())).filter((s) => s.startsWith("Ort")), []);
  assert.deepEqual(summary(findResults("MUNCHEN", sources())).filter((s) => s.startsWith("Ort")), ["Ort:München"]);
  assert.deepEqual(summary(findResults("zurich", sources())), ["Ort:Zürich"]);
});
