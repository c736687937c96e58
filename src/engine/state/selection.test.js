import { test } from "node:test";
import assert from "node:assert/strict";
import { loadGeodata } from "./geodata.js";
import { buildBaseMap } from "./basemaps.js";
import { makeFixtureRaw } from "../../../tests/fixtures/geodata.js";
import { createPlzLookup } from "./lookup.js";
import {
  nextSelection, invertedSelection, keysOfState, keysOfDistrict, keysInRanges, keysInBox, selectionStats, selectedPlzs,
  selectedNames, unitsForPlz, boxOfPlz, selectOptions, createSelection,
} from "./selection.js";

const raw = makeFixtureRaw();
const geo = loadGeodata(raw);
const lookup = createPlzLookup(raw);
const ALL = { D: true, A: true, C: true };

// A drawing of the base map "plz1" in which territory 7 holds two German
// postal codes of the prefix 1 and one Austrian one, the way the engine
// draws it: the base map's units give up the postal codes of territories.
function drawing({ territoryPlzs = ["D10001", "D10200", "A1000"], on = ALL } = {}) {
  const territoryOf = new Int32Array(geo.keys.length).fill(-1);
  for (const key of territoryPlzs) territoryOf[geo.index.get(key)] = 7;
  const base = buildBaseMap(geo, "plz1", on, territoryOf);
  const members = territoryPlzs.map((key) => geo.index.get(key));
  const territory = { id: 7, name: "Nord", plzs: territoryPlzs };
  const shown = new Map(territoryPlzs.length ? [["G:7", { territory, members }]] : []);
  return { base, shown, territoryOf };
}
const sorted = (keys) => [...keys].sort();

test("set operations of the three modes, passing over keys that are not drawn", () => {
  const drawn = (k) => k !== "X";
  const cases = [
    // current, keys, mode, expected
    [["a"], ["b", "X"], "replace", ["b"]],
    [["a"], ["b", "X"], "add", ["a", "b"]],
    [["a", "b"], ["b", "X"], "remove", ["a"]],
    [[], [], "add", []],
  ];
  for (const [current, keys, mode, expected] of cases) {
    const before = new Set(current);
    assert.deepEqual(sorted(nextSelection(before, keys, mode, drawn)), expected, `${mode} ${keys}`);
    assert.deepEqual(sorted(before), current, "the current selection is left alone");
  }
  assert.throws(() => nextSelection(new Set(), ["a"], "toggle", drawn), RangeError);
  assert.deepEqual(sorted(invertedSelection(new Set(["a"]), ["a", "b", "c"])), ["b", "c"]);
});

test("select by state, district and postal-code ranges reaches units and territories", () => {
  const d = drawing();
  const cases = [
    // Sachsen (state 0) holds the prefix 1; two of its codes are territory 7's.
    ["state 0", keysOfState(geo, d, "0"), ["D1", "G:7"]],
    // Wien (16): the Austrian units and the territory's Austrian code.
    ["state 16", keysOfState(geo, d, "16"), ["A1", "G:7"]],
    ["state 17", keysOfState(geo, d, "17"), ["A2"]],
    // District 5 is German and Austrian: the country part tells them apart.
    ["district A:5", keysOfDistrict(geo, d, "A:5"), ["A1", "G:7"]],
    ["district D:5", keysOfDistrict(geo, d, "D:5"), ["D2"]],
    ["ranges", keysInRanges(geo, d, "10001-10002, 2").keys, ["D1", "D2", "G:7"]],
    ["ranges outside the drawing", keysInRanges(geo, d, "99999").keys, []],
  ];
  for (const [name, keys, expected] of cases) assert.deepEqual(sorted(keys), expected, name);
  assert.equal(keysOfState(geo, d, ""), null);
  assert.equal(keysOfDistrict(geo, d, ""), null);
  const bad = keysInRanges(geo, d, "12a");
  assert.equal(bad.ok, false);
  assert.equal(typeof bad.error, "string");
});

test("countries switched off and territories hidden with them are never selected by", () => {
  // With Austria off, the territory is still drawn through its German codes.
  const noAustria = drawing({ on: { D: true, A: false, C: true } });
  noAustria.shown.delete("G:7");
  assert.deepEqual(sorted(keysOfState(geo, noAustria, "16")), []);
  assert.deepEqual(sorted(keysOfState(geo, noAustria, "0")), ["D1"]);
});

test("a box takes the units with a label point inside it", () => {
  const d = drawing({ territoryPlzs: [] });
  const i = geo.index.get("C9485");
  const x = geo.labelX[i], y = geo.labelY[i];
  assert.deepEqual(sorted(keysInBox(geo, d, [x, y, x, y])), ["C9"]);
  assert.deepEqual(sorted(keysInBox(geo, d, [x + 1, y + 1, x + 2, y + 2])), []);
});

test("selection figures: inhabitants of German units, partial as soon as a non-German part is in", () => {
  const d = drawing();
  const popOf = (key) => d.base.pop[d.base.groupOf.get(key)];
  const territoryPop = lookup.population("D10001") + lookup.population("D10200");
  assert.ok(territoryPop > 0 && popOf("D1") > 0);
  const cases = [
    [[], { population: 0, partial: false }],
    [["D1"], { population: popOf("D1"), partial: false }],
    [["D1", "A1"], { population: popOf("D1"), partial: true }],
    // The territory has an Austrian code: its figure is Germany's part alone.
    [["G:7"], { population: territoryPop, partial: true }],
    [["D1", "G:7"], { population: popOf("D1") + territoryPop, partial: true }],
  ];
  for (const [keys, expected] of cases) assert.deepEqual(selectionStats(new Set(keys), d, geo, lookup), expected, String(keys));
  const german = drawing({ territoryPlzs: ["D10001", "D10200"] });
  assert.equal(selectionStats(new Set(["G:7"]), german, geo, lookup).partial, false);
});

test("postal codes, names and units of a selection", () => {
  const d = drawing();
  const keys = new Set(["G:7", "A2", "D1"]);
  const plzs = selectedPlzs(keys, d);
  assert.deepEqual(plzs.slice(0, 3), ["D10001", "D10200", "A1000"]);
  assert.deepEqual(sorted(plzs.slice(3)), sorted([...d.base.plzLists[d.base.groupOf.get("A2")], ...d.base.plzLists[d.base.groupOf.get("D1")]]));
  assert.ok(!plzs.includes("D10001", 3), "a territory's codes are not the unit's any more");
  // Units in map order, territories after them.
  assert.deepEqual(selectedNames(keys, d), ["PLZ 1", "PLZ 2", "Nord"]);
  assert.deepEqual(sorted(unitsForPlz(["D10001", "D10002", "A2000", "A2010", "nope", "D10200"], geo, d)), ["A2", "D1", "G:7"]);
  assert.deepEqual(unitsForPlz(undefined, geo, d), []);
});

test("the box of postal codes skips unknown ones", () => {
  const i = geo.index.get("D10001"), j = geo.index.get("C9487");
  const box = boxOfPlz(geo, ["D10001", "nope", "C9487"]);
  assert.deepEqual(box, [
    Math.min(geo.bbox[4 * i], geo.bbox[4 * j]), Math.min(geo.bbox[4 * i + 1], geo.bbox[4 * j + 1]),
    Math.max(geo.bbox[4 * i + 2], geo.bbox[4 * j + 2]), Math.max(geo.bbox[4 * i + 3], geo.bbox[4 * j + 3]),
  ]);
  assert.equal(boxOfPlz(geo, ["nope"]), null);
  assert.equal(boxOfPlz(geo, []), null);
});

test("select-by lists: states by country then name, districts by name with their country", () => {
  // keys, state and district per postal-code unit
  const small = {
    keys: ["A1010", "C8000", "D01067", "D80331", "D99999", "A6020"],
    bl: [2, 3, 0, 1, 1, 2],
    lk: [0, 1, 0, 2, 2, 3],
  };
  const names = { bl: ["Sachsen", "Bayern", "Wien", "Zürich"], lk: ["Mitte", "Zürich", "München", "Innsbruck"] };
  const { states, districts } = selectOptions(small, names);
  assert.deepEqual(states, [
    { value: "1", text: "Bayern" }, { value: "0", text: "Sachsen" }, { value: "2", text: "Wien (AT)" }, { value: "3", text: "Zürich (CH)" },
  ]);
  // District 0 serves a German and an Austrian unit: two entries.
  assert.deepEqual(districts, [
    { value: "A:3", text: "Innsbruck (AT)" }, { value: "D:0", text: "Mitte" }, { value: "A:0", text: "Mitte (AT)" },
    { value: "D:2", text: "München" }, { value: "C:1", text: "Zürich (CH)" },
  ]);
});

test("the selection keeps what is still drawn and shows every change", () => {
  let drawnKeys = new Set(["a", "b", "c"]);
  const shown = [];
  let changes = 0;
  const sel = createSelection({
    drawing: () => null,
    isDrawn: (k) => drawnKeys.has(k),
    marks: (prev, next) => shown.push([sorted(prev), sorted(next)]),
    changed: () => changes++,
  });
  sel.select(["a", "b", "x"], "add");
  assert.deepEqual(sorted(sel.keys), ["a", "b"]);
  assert.deepEqual(shown.at(-1), [[], ["a", "b"]]);
  sel.invert(["a", "b", "c"]);
  assert.deepEqual(sorted(sel.keys), ["c"]);
  assert.equal(changes, 2);
  // A new drawing: replaced quietly, then cut to what is drawn and shown whole.
  sel.replace(["a", "c"]);
  drawnKeys = new Set(["a"]);
  sel.keepDrawn();
  assert.deepEqual(sorted(sel.keys), ["a"]);
  assert.deepEqual(shown.at(-1), [[], ["a"]]);
  assert.equal(changes, 2);
});
