import { test } from "node:test";
import assert from "node:assert/strict";
import { unitTooltip, territoryTooltip, positionText } from "./tooltip.js";

// geo: per postal-code unit its country (0 Germany) and area
const geo = { country: [0, 0, 1], area: [1.25, 2, 3.5] };
const base = {
  names: ["Berlin", "Wien"],
  members: Int32Array.from([0, 1, 2]),
  memberStart: Int32Array.from([0, 2, 3]),
  pop: [12345, 0],
  area: [3.25, 3.5],
};
const lookup = { population: (key) => ({ D10115: 1000, D10117: 2500 })[key] ?? 0 };

test("unit figures: inhabitants only where the postal codes are German", () => {
  assert.deepEqual(unitTooltip(base, 0, geo), { name: "Berlin", parts: ["2 PLZ", "Einw. 12.345", "3,3 km²"] });
  assert.deepEqual(unitTooltip(base, 1, geo), { name: "Wien", parts: ["1 PLZ", "3,5 km²"] });
});

test("territory figures: inhabitants of its German part, area of its postal-code units", () => {
  const cases = [
    [["D10115", "D10117"], [0, 1], ["2 PLZ", "Einw. 3.500", "3,3 km²"]],
    [["D10115", "A1010"], [0, 2], ["2 PLZ", "DE-Einw. 1.000", "4,8 km²"]],
    // Without inhabitants (Austria alone) no figure at all.
    [["A1010"], [2], ["1 PLZ", "3,5 km²"]],
  ];
  for (const [plzs, members, parts] of cases) {
    assert.deepEqual(territoryTooltip({ territory: { name: "Nord", plzs }, members }, geo, lookup), { name: "Nord", parts }, String(plzs));
  }
});

test("the pointer's position reads latitude first, four places each", () => {
  assert.equal(positionText(13.40496, 52.520008), "52.5200° N, 13.4050° O");
});
