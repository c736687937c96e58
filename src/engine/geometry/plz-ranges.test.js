import { test } from "node:test";
import assert from "node:assert/strict";
import { parsePlzRanges, plzInRanges } from "./plz-ranges.js";

test("postal-code ranges: which keys a text names", () => {
  const cases = [
    // text, keys that match, keys that do not
    ["5", ["D50667", "D59999"], ["D60311", "A5020", "C5000"]],
    ["76-79", ["D76131", "D77652", "D78462", "D79098"], ["D75175", "D80331", "A7000"]],
    ["A-10", ["A1010", "A1090"], ["A1100", "D10115", "C1000"]],
    ["CH-8", ["C8001", "C8999"], ["C9000", "D80331", "A8010"]],
    ["ch-94", ["C9485", "C9400"], ["C9500"]],
    ["5, 76-79, A-10, CH-8", ["D50667", "D78462", "A1010", "C8001"], ["D60311", "A2000", "C9000"]],
    [" 1 ,, 2 ", ["D10115", "D20095"], ["D30159"]],
    ["A - 6", ["A6020"], ["D60311"]],
    ["01067", ["D01067"], ["D01069"]],
  ];
  for (const [text, yes, no] of cases) {
    const r = parsePlzRanges(text);
    assert.equal(r.ok, true, text);
    for (const key of yes) assert.equal(plzInRanges(key, r.items), true, `${text} ∋ ${key}`);
    for (const key of no) assert.equal(plzInRanges(key, r.items), false, `${text} ∌ ${key}`);
  }
});

test("postal-code ranges: texts that do not parse", () => {
  for (const text of ["", "  ", ",", "abc", "7x", "D-5", "76-7", "79-76", "A-12345", "123456", "5;6", "CH-", "-5", "5-"]) {
    const r = parsePlzRanges(text);
    assert.equal(r.ok, false, JSON.stringify(text));
    assert.equal(typeof r.error, "string");
  }
});
