import { test } from "node:test";
import assert from "node:assert/strict";
import { serialise, formatArea, cleanText } from "../write-raw.js";
import { BL } from "../tables.js";

const tiny = () => ({
  bl: BL,
  lk: ["Dresden", "Wien  1., Innere Stadt"],
  plz: [
    ["A1010", ["Wien", 16, 1, 0, 2.9, [5, 6], ["AAEE"], 8]],
    ["D01067", ["Dresden", 0, 0, 12345, 12, [1, 2], ["AACAAC", "CC"], 4]],
  ],
  aqua: ["AAEA"], rivers: ["AAC"], roadsP: [], roadsS: ["AB"],
  cities: [["München", 10, 20, 1487708]],
});

test("the stored form: member order, no white space, areas with one decimal", () => {
  const text = serialise(tiny());
  assert.ok(text.startsWith('{"W":80000,"H":102767,"mx0":0.10239385954528206,"my1":1.1560214281112609,"mk":404099.867013367,"bl":["Sachsen",'));
  assert.deepEqual(Object.keys(JSON.parse(text)), ["W", "H", "mx0", "my1", "mk", "bl", "lk", "plz", "aqua", "rivers", "roadsP", "roadsS", "cities"]);
  assert.ok(text.includes('"A1010":["Wien",16,1,0,2.9,[5,6],["AAEE"],8]'));
  assert.ok(text.includes('"D01067":["Dresden",0,0,12345,12.0,[1,2],["AACAAC","CC"],4]'));
  assert.ok(text.includes('"cities":[["München",10,20,1487708]]}'));
  assert.ok(text.includes('"Wien  1., Innere Stadt"'), "blanks inside texts stay");
  assert.ok(!/\s/.test(text.replace(/"[^"]*"/g, "")), "no white space between tokens");
  assert.ok(text.includes("Württemberg"), "letters written as themselves");
});

test("formatArea always writes one decimal", () => {
  for (const [v, s] of [[0, "0.0"], [12, "12.0"], [12.34, "12.3"], [0.05, "0.1"], [400.25, "400.3"]]) assert.equal(formatArea(v), s);
  assert.throws(() => formatArea(-1));
  assert.throws(() => formatArea(NaN));
});

test("texts that would need an escape are cleaned and reported", () => {
  const cases = [
    ['Bad "Quote"', "Bad 'Quote'"],
    ["Back\\slash", "Backslash"],
    ["Tab\there", "Tabhere"],
    ["Lone \ud800 surrogate", "Lone \ufffd surrogate"],
    ["Genève", "Genève"],
  ];
  for (const [input, expected] of cases) {
    const report = [];
    assert.equal(cleanText(input, "x", report), expected);
    assert.equal(report.length, input === expected ? 0 : 1, input);
  }
  const data = tiny();
  data.plz[0][1][0] = 'Wi"en\\';
  const report = [];
  const text = serialise(data, report);
  assert.ok(!text.includes("\\"));
  assert.equal(report.length, 1);
});

test("non-integers in integer positions stop the writer", () => {
  const data = tiny();
  data.plz[1][1][5] = [1.5, 2];
  assert.throws(() => serialise(data), /label x/);
});
