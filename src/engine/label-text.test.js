import { test } from "node:test";
import assert from "node:assert/strict";
import { formatValue, labelLines, classRangeTexts } from "./label-text.js";

test("values read in German form, small ones keep their digits", () => {
  const cases = [[12345.678, "12.345,68"], [0, "0"], [-3.5, "-3,5"], [0.00123, "0,00123"], [1e9, "1.000.000.000"], [NaN, ""], [null, ""]];
  for (const [n, text] of cases) assert.equal(formatValue(n), text, String(n));
});

test("label lines: only switched-on parts that hold something, in order", () => {
  const all = { gebiet: true, wert: true, beschreibung: true };
  assert.deepEqual(labelLines(all, "<b>Nord</b>", 1.5, "Text"), ["<b>Nord</b>", "1,5", "Text"]);
  assert.deepEqual(labelLines(all, "", null, ""), []);
  assert.deepEqual(labelLines({ gebiet: false, wert: true, beschreibung: false }, "N", 0, "T"), ["0"]);
  assert.deepEqual(labelLines({ gebiet: true, wert: false, beschreibung: true }, "N", 3, ""), ["N"]);
});

test("class legend texts follow the bounds; the last class takes the rest", () => {
  assert.deepEqual(classRangeTexts([10, 20.5, 30]), ["bis 10", "über 10 bis 20,5", "über 20,5"]);
  assert.deepEqual(classRangeTexts([null, 20, null]), ["–", "bis 20", "über 20"]);
  assert.deepEqual(classRangeTexts([null, null]), ["–", "alle übrigen Werte"]);
});
