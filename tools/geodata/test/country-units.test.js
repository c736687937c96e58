// The common steps run end to end on a tiny country: two units with a long,
// wiggly common border and an enclave. Whatever simplification and rounding
// do, the units must keep sharing their borders vertex for vertex.
import { test } from "node:test";
import assert from "node:assert/strict";
import { buildCountryUnits } from "../country-units.js";
import { dissolve } from "../dissolve.js";
import { encodePoints } from "../encode.js";

//   west (10.00..10.05) | east (10.05..10.10), 50.00..50.10
//   the common border wiggles around 10.05; "enc" is a small square inside
//   west, written as a hole of west and as the ring of its own unit.
const border = [];
for (let i = 0; i <= 200; i++) border.push([10.05 + 0.0004 * Math.sin(i / 3), 50 + i * 0.0005]);
const enclave = [[10.01, 50.01], [10.02, 50.01], [10.02, 50.02], [10.01, 50.02], [10.01, 50.01]];
const west = [[[10, 50], ...border, [10, 50.1], [10, 50]], enclave.slice().reverse()];
const east = [[...border, [10.1, 50.1], [10.1, 50], border[0]]];
const features = [
  { code: "1001", names: "West", state: 0, district: "W", geometry: { type: "Polygon", coordinates: west } },
  { code: "1002", names: "Ost", state: 0, district: "O", geometry: { type: "Polygon", coordinates: east } },
  { code: "1003", names: "Insel", state: 0, district: "W", geometry: { type: "Polygon", coordinates: [enclave] } },
];

const edgeCounts = (units) => {
  const m = new Map();
  for (const u of units) for (const r of u.rings) for (let i = 0; i < r.length; i++) {
    const a = r[i].join(), b = r[(i + 1) % r.length].join();
    const k = a < b ? `${a}|${b}` : `${b}|${a}`;
    m.set(k, (m.get(k) ?? 0) + 1);
  }
  return m;
};

for (const [name, tolerance] of [["fine", () => 0.5], ["coarse", () => 30], ["default", undefined]]) {
  test(`a tiny country keeps shared borders (${name} simplification)`, async () => {
    const { units, lost } = await buildCountryUnits(features, { tolerance });
    assert.deepEqual(lost, []);
    assert.deepEqual(units.map((u) => u.code), ["1001", "1002", "1003"]);
    const [w, e, enc] = units;
    assert.equal(w.rings.length, 2, "west has its hole");
    assert.ok(w.rings.some((r) => encodePoints(r) === encodePoints(enc.rings[0])), "enclave and hole are the same text");
    // The whole country dissolves into one ring: every inner edge occurs twice.
    assert.equal(dissolve(units.map((u) => u.rings)).rings, 1);
    const counts = edgeCounts(units);
    const outline = dissolve([units.flatMap((u) => u.rings)]).edges;
    assert.equal([...counts.values()].filter((n) => n % 2).length, outline);
    for (const u of units) {
      for (const r of u.rings) for (const p of r) assert.ok(Number.isInteger(p[0]) && Number.isInteger(p[1]));
      assert.ok(Number.isInteger(u.size) && u.size > 0);
      assert.ok(u.area > 0 && Math.round(u.area * 10) === u.area * 10, "own area with one decimal");
    }
    // The whole country, 0.1° by 0.1° at 50° N, is about 7.16 km by 11.12 km.
    assert.ok(Math.abs(w.area + e.area + enc.area - 79.6) < 0.5, `total ${w.area + e.area + enc.area}`);
  });
}

test("given figures are kept, missing ones are 0 inhabitants and the own area", async () => {
  const withFigures = features.map((f, i) => (i === 0 ? { ...f, inhabitants: 1234, area: 56.7 } : f));
  const { units } = await buildCountryUnits(withFigures);
  assert.deepEqual([units[0].inhabitants, units[0].area], [1234, 56.7]);
  assert.equal(units[1].inhabitants, 0);
});

test("a country module's faulty features are refused with the code concerned", async () => {
  const good = features[2];
  const cases = [
    [{ ...good, code: "12a4" }, /"12a4".*digits/],
    [{ ...good, state: "0" }, /"1003".*state/],
    [{ ...good, names: undefined }, /names/],
    [{ ...good, geometry: { type: "LineString", coordinates: [] } }, /Polygon/],
    [{ ...good, inhabitants: -1 }, /inhabitants/],
  ];
  for (const [bad, message] of cases) await assert.rejects(buildCountryUnits([bad]), message);
  await assert.rejects(buildCountryUnits([good, good]), /twice/);
});
