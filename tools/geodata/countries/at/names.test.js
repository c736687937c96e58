import { test } from "node:test";
import assert from "node:assert/strict";
import { nameKey, nameKeys } from "./names.js";

// Spellings of one place in GeoNames, Who's On First and the municipality
// list must meet in one key; different places must not.
const SAME = [
  ["Sankt Pölten", "St. Pölten"],
  ["St.Pölten", "Sankt Pölten"],
  ["Pölten", "Poelten"],
  ["Großwarasdorf", "Grosswarasdorf"],
  ["Gersdorf  an der Feistritz", "Gersdorf an der Feistritz"],
  ["Graz,01.Bez.:Innere Stadt", "Innere Stadt"],
  ["Klagenfurt,08.Bez.:Villacher Vorstadt", "Villacher Vorstadt"],
  ["Markersdorf-Haindorf", "Markersdorf Haindorf"],
  ["Mühlleiten", "MÜHLLEITEN"],
  ["Rohrbach (Oberösterreich)", "Rohrbach Oberoesterreich"],
];
const DIFFERENT = [
  ["Stein", "St. Ein"],
  ["Wien-Innere Stadt", "Innere Stadt"],
  ["Altenberg", "Altenburg"],
];

test("spellings of one place share a key", () => {
  for (const [a, b] of SAME) assert.equal(nameKey(a), nameKey(b), `${a} / ${b}`);
});

test("different places keep different keys", () => {
  for (const [a, b] of DIFFERENT) assert.notEqual(nameKey(a), nameKey(b), `${a} / ${b}`);
});

test("a bilingual name matches by the whole and by either part", () => {
  assert.deepEqual(nameKeys("Großwarasdorf / Veliki Borištof"), ["grosswarasdorf veliki boristof", "grosswarasdorf", "veliki boristof"]);
  assert.deepEqual(nameKeys("Biel/Bienne"), ["biel bienne"]);
  assert.deepEqual(nameKeys(""), []);
});
