import { test } from "node:test";
import assert from "node:assert/strict";
import { filterNeedle, siteMatches, sitesPerGroup } from "./site-list.js";

test("a site matches a filter text in any one of its texts, in German lower case", () => {
  // [filter text, site texts (name, code as entered, code as shown, group), matches]
  const cases = [
    ["", ["Lager", "10115", "10115", "Filialen"], true],
    ["  ", ["Lager", "10115", "10115", "Filialen"], true],
    ["LAGER", ["Lager Nord", "", "", ""], true],
    [" filial ", ["Lager", "", "", "Filialen"], true],
    ["a-1010", ["Wien", "1010", "A-1010", ""], true],
    ["ÄRZTE", ["Ärztehaus", "", "", ""], true],
    ["straße", ["STRASSE", "", "", ""], false],
    ["lager10", ["Lager", "10115", "10115", ""], false],
    ["köln", ["Lager", "50667", "50667", "Filialen"], false],
  ];
  for (const [text, texts, want] of cases) assert.equal(siteMatches(texts, filterNeedle(text)), want, `"${text}" in ${texts}`);
});

test("sites are counted per group, groups without sites not at all", () => {
  const counts = sitesPerGroup([{ g: 2 }, { g: 1 }, { g: 2 }, { g: 2 }]);
  assert.deepEqual([...counts].sort(), [[1, 1], [2, 3]]);
  assert.equal(counts.get(3), undefined);
  assert.equal(sitesPerGroup([]).size, 0);
});
