import { test } from "node:test";
import assert from "node:assert/strict";
import { targetOptions, TARGET_PROMPT } from "./target-options.js";

test("one option per row after the prompt, unnamed rows by their position", () => {
  const { options } = targetOptions(["Nord", "", "Süd", ""], "");
  assert.deepEqual(options, [
    { text: TARGET_PROMPT, value: "" },
    { text: "Nord", value: "0" },
    { text: "Gebiet 2", value: "1" },
    { text: "Süd", value: "2" },
    { text: "Gebiet 4", value: "3" },
  ]);
});

test("the noted position is kept while a row stands there", () => {
  for (const [names, noted, want] of [
    [["A", "B", "C"], "1", "1"],
    [["B", "C"], "1", "1"], // the first territory went: position 1 now names C
    [["A"], "1", ""],
    [[], "0", ""],
    [["A", "B"], "", ""],
    [["A", "B"], "x", ""],
  ]) assert.equal(targetOptions(names, noted).selected, want, `${names} ${noted}`);
});
