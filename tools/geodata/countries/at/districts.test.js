import { test } from "node:test";
import assert from "node:assert/strict";
import { viennaDistrictName, districtNames, districtOf } from "./districts.js";

test("Vienna's districts are named with the number right-aligned to two places", () => {
  const CASES = [
    ["90101", "Wien-Innere Stadt", "Wien  1., Innere Stadt"],
    ["90901", "Wien-Alsergrund", "Wien  9., Alsergrund"],
    ["91001", "Wien-Favoriten", "Wien 10., Favoriten"],
    ["92301", "Wien-Liesing", "Wien 23., Liesing"],
  ];
  for (const [iso, name, expected] of CASES) assert.equal(viennaDistrictName(iso, name), expected);
});

test("district names drop the prefix of political districts and keep statutory cities", () => {
  const names = districtNames([
    { provinceCode: "104", province: "Politischer Bezirk Güssing" },
    { provinceCode: "101", province: "Eisenstadt Stadt" },
    { provinceCode: "104", province: "something else later" },
  ]);
  assert.deepEqual([...names], [["104", "Güssing"], ["101", "Eisenstadt Stadt"]]);
});

test("a code takes the district of the municipality holding most of its area", () => {
  const mun = { byIso: new Map([["10401", { iso: "10401", name: "A" }], ["10101", { iso: "10101", name: "B" }], ["90201", { iso: "90201", name: "Wien-Leopoldstadt" }]]) };
  const names = new Map([["104", "Güssing"], ["101", "Eisenstadt Stadt"]]);
  assert.equal(districtOf(new Map([["10401", 2.5], ["10101", 7.1]]), mun, names), "Eisenstadt Stadt");
  assert.equal(districtOf(new Map([["10401", 9], ["10101", 7.1]]), mun, names), "Güssing");
  assert.equal(districtOf(new Map([["90201", 19.2]]), mun, names), "Wien  2., Leopoldstadt");
  assert.equal(districtOf(new Map([["10401", 1]]), mun, new Map()), null);
});
