import { test } from "node:test";
import assert from "node:assert/strict";
import { selectedMatcher, rowShown } from "./filter.js";

test("a selected name matches every row name it begins", () => {
  const m = selectedMatcher(["Berg", "10115 Berlin"]);
  for (const [name, want] of [
    ["Berg", true],
    ["Bergheim", true],
    ["10115 Berlin", true],
    ["10115 Berlin (Mitte)", true],
    ["Ber", false],
    ["Heidelberg", false],
    ["", false],
  ]) assert.equal(m(name), want, name);
  assert.equal(selectedMatcher([])("Berg"), false);
  assert.equal(selectedMatcher(undefined)("Berg"), false);
});

test("each view shows its rows", () => {
  // [view, territory row, selected row, shown]
  for (const [view, terr, sel, want] of [
    ["all", false, false, true],
    ["all", false, true, true],
    ["all", true, true, false],
    ["groups", true, false, true],
    ["groups", false, true, false],
    ["selected", true, true, true],
    ["selected", false, true, true],
    ["selected", false, false, false],
    ["selected", true, false, false],
  ]) assert.equal(rowShown(view, terr, sel), want, `${view} ${terr} ${sel}`);
});
