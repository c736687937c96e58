// The page's half of the table of value cells that the pipeline program
// reads alike (pipeline/tests/values_test.cpp reads the same file).
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { parseValue } from "./numbers.js";

const table = JSON.parse(readFileSync(new URL("../../../tests/fixtures/value-cells.json", import.meta.url), "utf8"));

test("value cells: the page reads every text of the shared table as the pipeline does", () => {
  for (const [text, value] of table.cases) {
    const read = parseValue(text);
    // An empty cell (null) and a text that is no number (undefined) both
    // add nothing to a sum; "-0" is 0 in a sum (+ 0 turns -0 into 0).
    assert.equal(read == null ? null : read + 0, value, JSON.stringify(text));
  }
});
