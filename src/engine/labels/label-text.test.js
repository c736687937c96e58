import { test } from "node:test";
import assert from "node:assert/strict";
import { formatValue, labelLines, classRangeTexts, shortLabel, MAX_LABEL_CHARS } from "./label-text.js";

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

test("long names are drawn cut with an ellipsis, never inside a character", () => {
  const emoji = "🗺".repeat(79);
  for (const [text, max, want, why] of [
    ["Nord", 4, "Nord", "as long as allowed"],
    ["Nordwest", 5, "Nord…", "cut: max - 1 characters and the ellipsis"],
    ["Nord West", 6, "Nord…", "no blank before the ellipsis"],
    ["😀😀😀", 3, "😀😀😀", "three code points in six UTF-16 units are not cut"],
    ["😀😀😀😀", 3, "😀😀…", "pairs stay whole"],
    [null, 5, "", "a missing name"],
  ]) assert.equal(shortLabel(text, max), want, why);
  assert.equal(shortLabel(emoji), emoji, "79 emoji fit the default");
  const long = "Standort ".repeat(1200);
  const cut = shortLabel(long);
  assert.equal(Array.from(cut).length <= MAX_LABEL_CHARS, true);
  assert.ok(cut.endsWith("…") && long.startsWith(cut.slice(0, -1)));
  const all = { gebiet: true, wert: false, beschreibung: true };
  assert.deepEqual(labelLines(all, long, null, long), [cut, cut], "label lines are cut too");
});

test("class legend texts follow the bounds; the last class takes the rest", () => {
  assert.deepEqual(classRangeTexts([10, 20.5, 30]), ["bis 10", "über 10 bis 20,5", "über 20,5"]);
  assert.deepEqual(classRangeTexts([null, 20, null]), ["–", "bis 20", "über 20"]);
  assert.deepEqual(classRangeTexts([null, null]), ["–", "alle übrigen Werte"]);
});
