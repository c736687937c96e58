import { test } from "node:test";
import assert from "node:assert/strict";
import {
  filterRows, rowCountText, windowRange, pinnedKeys, builtPositions, bodyLayout, pendingEntries, OVERSCAN, PIN_LIMIT,
} from "./table-window.js";

const row = (key, name, territory = false) => ({ key, name, lower: name.toLowerCase(), count: 1, territory });
const ROWS = [row("G:1", "Nord", true), row("G:2", "Süd", true), row("D01067", "Dresden"), row("D04103", "Leipzig"), row("A1010", "Wien Nord")];

test("a filter keeps matching rows in order, with their positions and the territory rows before them", () => {
  const cases = [
    ["", ["G:1", "G:2", "D01067", "D04103", "A1010"], 2, false],
    ["   ", ["G:1", "G:2", "D01067", "D04103", "A1010"], 2, false],
    [" NORD ", ["G:1", "A1010"], 1, true],
    ["ei", ["D04103"], 0, true],
    ["süd", ["G:2"], 1, true],
    ["xyz", [], 0, true],
  ];
  for (const [text, keys, territories, filtered] of cases) {
    const r = filterRows(ROWS, text);
    assert.deepEqual(r.shown.map((x) => x.key), keys, `"${text}"`);
    assert.deepEqual([...r.indexOfKey], keys.map((k, i) => [k, i]), `"${text}" positions`);
    assert.equal(r.territoryCount, territories, `"${text}" territories`);
    assert.equal(r.filtered, filtered, `"${text}" filtered`);
  }
});

test("a filter narrowed from an earlier answer keeps what a fresh one keeps", () => {
  // [earlier text, text]
  for (const [before, text] of [["n", "no"], ["no", "nord"], ["nord", "no"], ["nord", "ei"], ["", "nord"], ["nord", ""], ["  NO", "nord "]]) {
    const narrowed = filterRows(ROWS, text, filterRows(ROWS, before));
    const fresh = filterRows(ROWS, text);
    assert.deepEqual(narrowed.shown, fresh.shown, `"${before}" then "${text}"`);
    assert.deepEqual([...narrowed.indexOfKey], [...fresh.indexOfKey], `"${before}" then "${text}" positions`);
    assert.equal(narrowed.territoryCount, fresh.territoryCount);
  }
});

test("the count line names the shown rows only while filtered", () => {
  assert.equal(rowCountText(13000, 13000, false), "13.000 Zeilen");
  assert.equal(rowCountText(12, 13000, true), "12 / 13.000 Zeilen");
  assert.equal(rowCountText(0, 1, true), "0 / 1 Zeilen");
});

test("the window covers the rows in view and the overscan, after the territory rows, within the list", () => {
  const h = 20;
  const cases = [
    // [label, count, territories, top, view height, window]
    ["at the top", 10000, 0, 0, 400, [0, 20 + OVERSCAN]],
    ["scrolled by 100 rows", 10000, 0, 100 * h, 400, [100 - OVERSCAN, 120 + OVERSCAN]],
    ["part of a row in view at both ends", 10000, 0, 100 * h + 5, 400, [100 - OVERSCAN, 121 + OVERSCAN]],
    ["territories stand before the window", 10000, 7, 100 * h, 400, [107 - OVERSCAN, 127 + OVERSCAN]],
    ["at the top with territories", 10000, 7, 0, 400, [7, 27 + OVERSCAN]],
    ["near the end", 110, 0, 100 * h, 400, [100 - OVERSCAN, 110]],
    ["a short list", 12, 3, 0, 400, [3, 12]],
    ["past the end", 50, 0, 1000 * h, 400, [50, 50]],
  ];
  for (const [label, count, territoryCount, top, viewHeight, want] of cases) {
    assert.deepEqual(windowRange({ count, territoryCount, top, viewHeight, rowHeight: h }), want, label);
  }
});

test("built rows: territories and the window always, selected rows outside it too, each once and ascending", () => {
  const indexOfKey = new Map(Array.from({ length: 200 }, (_, i) => [`K${i}`, i]));
  const range = (a, b) => Array.from({ length: b - a }, (_, i) => a + i);
  const cases = [
    ["window alone", [50, 60], 0, [], range(50, 60)],
    ["territories before the window", [50, 60], 3, [], [0, 1, 2, ...range(50, 60)]],
    ["territories inside the window once", [0, 10], 3, [], range(0, 10)],
    ["selected rows above and below", [50, 60], 2, ["K150", "K10"], [0, 1, 10, ...range(50, 60), 150]],
    ["selected rows in the window and territory rows once", [50, 60], 2, ["K55", "K1"], [0, 1, ...range(50, 60)]],
    ["selected keys not shown", [50, 60], 0, ["X1"], range(50, 60)],
  ];
  for (const [label, [from, to], territoryCount, selected, want] of cases) {
    assert.deepEqual(builtPositions(from, to, territoryCount, new Set(selected), indexOfKey), want, label);
  }
  const large = new Set(Array.from({ length: PIN_LIMIT + 1 }, (_, i) => `K${i % 200}-${i}`).concat(["K150"]));
  assert.deepEqual(builtPositions(50, 60, 0, large, indexOfKey), range(50, 60), "a larger selection than the limit shows through the window");
});

test("pinned rows are the territories and a selection up to the limit", () => {
  const shown = [row("G:1", "A", true), row("G:2", "B", true), row("D1", "C"), row("D2", "D")];
  assert.deepEqual([...pinnedKeys(new Set(["D2"]), shown, 2)].sort(), ["D2", "G:1", "G:2"]);
  assert.deepEqual([...pinnedKeys(new Set(), shown, 0)], []);
  const large = new Set(Array.from({ length: PIN_LIMIT + 1 }, (_, i) => `D${i}`));
  assert.deepEqual([...pinnedKeys(large, shown, 2)].sort(), ["G:1", "G:2"]);
  assert.equal(pinnedKeys(new Set(Array.from({ length: PIN_LIMIT }, (_, i) => `D${i}`)), shown, 0).size, PIN_LIMIT);
});

test("the body puts a gap for every run of rows not built, none for adjacent rows", () => {
  const cases = [
    ["everything built", [0, 1, 2], 3, [0, 1, 2]],
    ["nothing built", [], 4, [{ gap: 4 }]],
    ["an empty list", [], 0, []],
    ["gaps before, between and after", [2, 3, 7], 10, [{ gap: 2 }, 2, 3, { gap: 3 }, 7, { gap: 2 }]],
    ["the last row built", [0, 9], 10, [0, { gap: 8 }, 9]],
  ];
  for (const [label, positions, count, want] of cases) assert.deepEqual(bodyLayout(positions, count), want, label);
});

test("pending entries of drawn rows come in row order, or in the order typed while there are no rows", () => {
  const pending = new Map([["A1010", "Ost"], ["D99999", "weg"], ["D01067", "West"], ["G:1", "Nord neu"]]);
  const drawn = new Set(["A1010", "G:1", "D01067"]);
  const isDrawn = (k) => drawn.has(k);
  assert.deepEqual(pendingEntries(pending, ROWS, isDrawn), [
    { key: "G:1", name: "Nord neu" },
    { key: "D01067", name: "West" },
    { key: "A1010", name: "Ost" },
  ]);
  assert.deepEqual(pendingEntries(pending, [], isDrawn).map((e) => e.key), ["A1010", "D01067", "G:1"]);
  assert.deepEqual(pendingEntries(new Map(), ROWS, isDrawn), []);
});
