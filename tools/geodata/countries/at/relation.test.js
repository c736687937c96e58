import { test } from "node:test";
import assert from "node:assert/strict";
import { buildRelation, isViennaCode } from "./relation.js";
import { loadMunicipalities } from "./municipalities.js";
import { fixtureTopology } from "./test-fixture.js";

const mun = loadMunicipalities(fixtureTopology());
const row = (code, place, communityCode, lon = 16.03, lat = 48.01) => ({ code, place, communityCode, lon, lat, province: "P", provinceCode: "310" });
const codes = (...list) => list.map(([code, ort]) => ({ code, ort }));
const summary = (localities) => localities.map((l) => `${l.code} ${l.iso} ${l.key}${l.whole ? " whole" : ""}`);

test("Vienna's codes are 1010 to 1230 in steps of ten", () => {
  const CASES = [["1010", true], ["1090", true], ["1230", true], ["1240", false], ["1300", false], ["1000", false], ["1015", false], ["2010", false]];
  for (const [code, expected] of CASES) assert.equal(isViennaCode(code), expected, code);
});

// [case, codes, GeoNames rows, localities, notes to check]
const CASES = [
  ["Vienna's district keys 901..923 name the districts", codes(["1010", "Wien"]), [row("1010", "Wien, Innere Stadt", "901")],
    ["1010 90101 wien innere stadt"], {}],
  ["rows of codes that are not addressable are dropped", codes(["2001", "Ahof"]), [row("2001", "Ahof", "31001"), row("2999", "Ahof", "31001")],
    ["2001 31001 ahof"], { notAddressable: 1 }],
  ["an outdated municipality key goes by the point", codes(["2001", "Ahof"]), [row("2001", "Ahof", "39999", 16.05, 48.01)],
    ["2001 31002 ahof"], { reassigned: 1 }],
  ["an outdated key whose point lies outside every municipality is left out", codes(["2001", "Ahof"]), [row("2001", "Ahof", "39999", 10, 40)],
    ["2001 31001 ahof whole"], { unplaced: ["2001 Ahof"], noLocality: [] }],
  ["a locality listed twice counts once", codes(["2001", "Ahof"]), [row("2001", "Ahof", "31001"), row("2001", "AHOF", "31001")],
    ["2001 31001 ahof"], {}],
  ["codes filed across Vienna's border are left out there", codes(["1010", "Wien"], ["2001", "Ahof"]),
    [row("1010", "Wien", "901"), row("1010", "Ahof", "31001"), row("2001", "Ahof", "31001"), row("2001", "Wien, Innere Stadt", "901")],
    ["1010 90101 wien", "2001 31001 ahof"], { viennaForeign: ["1010 Ahof", "2001 Wien, Innere Stadt"] }],
  ["a code GeoNames lacks takes the municipality its place name names", codes(["2001", "Ahof"], ["2005", "Bdorf"]), [row("2001", "Ahof", "31001")],
    ["2001 31001 ahof", "2005 31002 bdorf whole"], {}],
  ["a place named as the first part of a municipality's name becomes a locality there", codes(["1010", "Wien"]), [],
    ["1010 90101 wien"], {}],
  ["a code no source places is noted", codes(["2004", "Cstadt"]), [], [], { noLocality: ["2004 Cstadt"] }],
];

test("the relation code - locality - municipality", () => {
  for (const [what, list, rows, expected, notes] of CASES) {
    const result = buildRelation(list, rows, mun);
    assert.deepEqual(summary(result.localities), expected, what);
    for (const [k, v] of Object.entries(notes)) assert.deepEqual(result.notes[k], v, `${what}: ${k}`);
  }
});
