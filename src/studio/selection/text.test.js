import { test } from "node:test";
import assert from "node:assert/strict";
import { selectionText } from "./text.js";

test("the selection bar's count with the population figure", () => {
  const nb = "\u00a0";
  for (const [n, stats, want] of [
    [1, { population: 0, partial: false }, "1 Flächen"],
    [1234, undefined, "1.234 Flächen"],
    [12, { population: 1234, partial: false }, "12 Flächen · 1234 Einw."],
    [3, { population: 45678, partial: true }, "3 Flächen · 45.678 DE-Einw."],
    [95, { population: 2500000, partial: false }, `95 Flächen · 2,5${nb}Mio. Einw.`],
    [2, { population: 0, partial: true }, "2 Flächen"],
    [1000000, null, "1.000.000 Flächen"],
  ]) assert.equal(selectionText(n, stats), want, `${n} ${JSON.stringify(stats)}`);
});
