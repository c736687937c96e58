import { test } from "node:test";
import assert from "node:assert/strict";
import { BL, buildDistricts } from "../tables.js";

test("the state table has its 52 names in their fixed order", () => {
  assert.equal(BL.length, 52);
  assert.deepEqual([BL[0], BL[15], BL[16], BL[24], BL[25], BL[50], BL[51]],
    ["Sachsen", "Baden-Württemberg", "Wien", "Kärnten", "Waadt", "Appenzell Innerrhoden", "Liechtenstein"]);
});

test("districts: first occurrence over D, then A; cantons appended; names shared across countries", () => {
  const units = {
    D: [{ district: "Dresden" }, { district: "Neunkirchen" }, { district: "Dresden" }],
    A: [{ district: "Neunkirchen" }, { district: "Reutte" }],
    C: [{ state: 25 }, { state: 51 }, { state: 37 }],
  };
  const lk = buildDistricts(units);
  assert.deepEqual(lk.slice(0, 3), ["Dresden", "Neunkirchen", "Reutte"]);
  assert.deepEqual(lk.slice(3), BL.slice(25));
  assert.deepEqual(units.D.map((u) => u.districtIndex), [0, 1, 0]);
  assert.deepEqual(units.A.map((u) => u.districtIndex), [1, 2]);
  assert.deepEqual(units.C.map((u) => lk[u.districtIndex]), ["Waadt", "Liechtenstein", "Zürich"]);
});
