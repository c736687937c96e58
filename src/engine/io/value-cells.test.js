// The page's half of the tables of value cells and value columns that the
// pipeline program reads alike (pipeline/tests/values_test.cpp reads the
// same files).
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { parseValue, readValueColumn } from "./numbers.js";

const fixture = (name) => JSON.parse(readFileSync(new URL(`../../../tests/fixtures/${name}`, import.meta.url), "utf8"));
// An empty cell (null) and a text that is no number (undefined) both add
// nothing to a sum; "-0" is 0 in a sum (+ 0 turns -0 into 0).
const summed = (read) => (read == null ? null : read + 0);

test("value cells: the page reads every text of the shared table as the pipeline does", () => {
  for (const [text, value] of fixture("value-cells.json").cases) {
    assert.equal(summed(parseValue(text)), value, JSON.stringify(text));
    assert.equal(summed(readValueColumn([text]).values[0]), value, `${JSON.stringify(text)} as a column of one`);
  }
});

test("value columns: one rule for the whole column, as the pipeline reads it", () => {
  for (const { cells, values } of fixture("value-columns.json").columns) {
    assert.deepEqual(readValueColumn(cells).values.map(summed), values, JSON.stringify(cells));
    // The rule does not hang on the order of the cells.
    assert.deepEqual(readValueColumn([...cells].reverse()).values.map(summed), [...values].reverse(), `${JSON.stringify(cells)} reversed`);
  }
});
