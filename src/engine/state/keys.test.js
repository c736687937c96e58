import { test } from "node:test";
import assert from "node:assert/strict";
import { toPostalKey, plzDisplay, isPostalKey } from "./keys.js";
import { createPlzLookup } from "./lookup.js";
import { RAW_FIXTURE } from "../../../tests/fixtures/geodata.js";

const { hasPlz } = createPlzLookup(RAW_FIXTURE);

test("written postal codes to postal keys", () => {
  const cases = [
    // written, key or error
    ["10115", { key: "D10115" }],
    [" 10115 ", { key: "D10115" }],
    [10115, { key: "D10115" }],
    ["01067", { key: "D01067" }],
    // a spreadsheet dropped the leading zero: bare codes are German first
    ["1067", { key: "D01067" }],
    [1067, { key: "D01067" }],
    ["4103", { key: "D04103" }], // C4103 exists too, German wins
    // no German code: the one other country that has it
    ["1020", { key: "A1020" }],
    ["8001", { key: "C8001" }],
    ["1010", { error: "ambiguous" }], // A1010 and C1010
    ["A-1010", { key: "A1010" }],
    ["a-1010", { key: "A1010" }],
    ["AT-1020", { key: "A1020" }],
    ["CH-1010", { key: "C1010" }],
    ["CH 8001", { key: "C8001" }],
    ["FL-9490", { key: "C9490" }],
    ["D-80331", { key: "D80331" }],
    ["D01067", { key: "D01067" }],
    ["A1010", { key: "A1010" }],
    ["C9490", { key: "C9490" }],
    ["99999", { error: "unknown" }],
    ["A-9999", { error: "unknown" }],
    ["A-10115", { error: "unreadable" }],
    ["X-1010", { error: "unreadable" }],
    ["123", { error: "unreadable" }],
    ["10115a", { error: "unreadable" }],
    ["", { error: "empty" }],
    [null, { error: "empty" }],
    [10115.5, { error: "empty" }],
  ];
  for (const [input, want] of cases) assert.deepEqual(toPostalKey(input, hasPlz), want, JSON.stringify(input));
});

test("postal keys as users write them, and the key form", () => {
  assert.equal(plzDisplay("D01067"), "01067");
  assert.equal(plzDisplay("A1010"), "A-1010");
  assert.equal(plzDisplay("C9490"), "CH-9490");
  for (const k of ["D01067", "A1010", "C9490"]) assert.equal(isPostalKey(k), true, k);
  for (const k of ["D1067", "A10100", "X1010", "G:1", "10115", "", null]) assert.equal(isPostalKey(k), false, String(k));
});
