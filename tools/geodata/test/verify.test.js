import { test } from "node:test";
import assert from "node:assert/strict";
import { toleratedWithout } from "../verify.js";

test("only the unused states of a country not yet built are let through", () => {
  const cases = [
    ['state table: state 16 "Wien" has no unit', ["de", "ch"], true],
    ['state table: state 24 "Kärnten" has no unit', ["de", "ch"], true],
    ['state table: state 16 "Wien" has no unit', ["de", "at", "ch"], false],
    ['state table: state 4 "Berlin" has no unit', ["de", "ch"], false],
    ['district index: A1010 has district 9', ["de", "ch"], false],
  ];
  for (const [error, countries, expected] of cases) assert.equal(toleratedWithout(error, countries), expected, `${error} / ${countries}`);
});
