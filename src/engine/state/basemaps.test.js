import { test } from "node:test";
import assert from "node:assert/strict";
import { loadGeodata } from "./geodata.js";
import { buildBaseMap, BASEMAP_IDS } from "./basemaps.js";
import { makeFixtureRaw } from "../../../tests/fixtures/geodata.js";

const raw = makeFixtureRaw();
const geo = loadGeodata(raw);
const ALL = { D: true, A: true, C: true };

// Independent grouping rule per base map, from the stored entries.
const RULE = {
  de: (k) => k[0],
  bl: (k, e) => `${e[1]}`,
  lk: (k, e) => `${k[0]}|${e[2]}`,
  gem: (k, e) => `${k[0]}|${e[0]}`,
  plz1: (k) => k.slice(0, 2),
  plz2: (k) => k.slice(0, 3),
  plz3: (k) => k.slice(0, 4),
  plz4: (k) => k.slice(0, 5),
  plz5: (k) => k,
};

test("every base map groups as its rule says, never across countries", () => {
  for (const basis of BASEMAP_IDS) {
    for (const on of [ALL, { D: false, A: true, C: true }, { D: true, A: false, C: true }, { D: true, A: true, C: false }]) {
      const b = buildBaseMap(geo, basis, on);
      const expected = new Map();
      for (const [k, e] of Object.entries(raw.plz)) {
        if (!on[k[0]]) continue;
        const g = RULE[basis](k, e);
        if (!expected.has(g)) expected.set(g, []);
        expected.get(g).push(k);
      }
      assert.equal(b.count, expected.size, basis);
      const got = b.plzLists.map((l) => [...l].sort().join()).sort();
      const want = [...expected.values()].map((l) => l.sort().join()).sort();
      assert.deepEqual(got, want, basis);
      for (const list of b.plzLists) assert.equal(new Set(list.map((k) => k[0])).size, 1, `${basis} mixes countries`);
      for (const key of b.keys) assert.ok(!key.startsWith("G:"));
      assert.equal(new Set(b.keys).size, b.count, `${basis} keys are unique`);
    }
  }
});

test("sums, counts and the territory seam", () => {
  const b = buildBaseMap(geo, "plz2", ALL);
  for (let g = 0; g < b.count; g++) {
    const list = b.plzLists[g];
    assert.equal(b.units[g].count, list.length);
    assert.equal(b.pop[g], list.reduce((s, k) => s + raw.plz[k][3], 0));
  }
  // District 5 serves a German and an Austrian district: two units.
  const lk = buildBaseMap(geo, "lk", ALL);
  assert.equal(lk.names.filter((n) => n === "Neunkirchen").length, 2);
  // Liechtenstein shares the prefix 94 with Swiss codes, but not 948.
  const p2 = buildBaseMap(geo, "plz2", ALL);
  assert.ok(p2.plzLists[p2.groupOf.get("C94")].includes("C9485"));
  const p3 = buildBaseMap(geo, "plz3", ALL);
  assert.deepEqual([...p3.plzLists[p3.groupOf.get("C948")]], ["C9485", "C9486", "C9487"]);
  // Units of a territory leave the base map.
  const territoryOf = new Int32Array(geo.keys.length).fill(-1);
  territoryOf[geo.index.get("C9485")] = 0;
  const withT = buildBaseMap(geo, "plz3", ALL, territoryOf);
  assert.deepEqual([...withT.plzLists[withT.groupOf.get("C948")]], ["C9486", "C9487"]);
  assert.equal(withT.plzGroup[geo.index.get("C9485")], -1);
});
