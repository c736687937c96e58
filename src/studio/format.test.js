import { test } from "node:test";
import assert from "node:assert/strict";
import { selectionCount, populationFigure } from "./format.js";

test("selection count reads the digits of the engine's text", () => {
  for (const [text, want] of [
    ["0", 0],
    ["", 0],
    [" ", 0],
    ["1.234", 1234],
    ["12 345", 12345],
    ["7 gewählt", 7],
    [null, 0],
  ]) assert.equal(selectionCount(text), want, JSON.stringify(text));
});

test("population figures follow German compact notation", () => {
  const nb = "\u00a0";
  for (const [stats, want] of [
    [{ population: 1234, partial: false }, "1234 Einw."],
    [{ population: 12345, partial: false }, "12.345 Einw."],
    [{ population: 999999, partial: false }, "999.999 Einw."],
    [{ population: 2500000, partial: false }, `2,5${nb}Mio. Einw.`],
    [{ population: 3000000, partial: true }, `3${nb}Mio. DE-Einw.`],
    [{ population: 1234567890, partial: false }, `1,2${nb}Mrd. Einw.`],
    [{ population: 0, partial: true }, ""],
    [{ population: Number.NaN, partial: false }, ""],
    [undefined, ""],
  ]) assert.equal(populationFigure(stats), want, JSON.stringify(stats));
});
