import { test } from "node:test";
import assert from "node:assert/strict";
import { parsePostal, keyMatches, unitResults, geodataResult } from "./postal.js";

test("what counts as a postal-code query", () => {
  for (const [text, want] of [
    ["80331", { letter: "", digits: "80331" }],
    ["8", { letter: "", digits: "8" }],
    ["A-1010", { letter: "A", digits: "1010" }],
    ["a1010", { letter: "A", digits: "1010" }],
    ["AT-10", { letter: "A", digits: "10" }],
    ["CH-8001", { letter: "C", digits: "8001" }],
    ["CH 80", { letter: "C", digits: "80" }],
    ["ch-80", { letter: "C", digits: "80" }],
    [" c 8 0 ", { letter: "C", digits: "80" }],
    ["D-80", { letter: "D", digits: "80" }],
    ["de80", { letter: "D", digits: "80" }],
    ["FL-9490", { letter: "L", digits: "9490" }],
    ["LI9490", { letter: "L", digits: "9490" }],
    ["-80", { letter: "", digits: "80" }],
    ["123456", null],
    ["", null],
    ["CH-", null],
    ["CH--80", null],
    ["X-80", null],
    ["80a", null],
    ["München", null],
  ]) assert.deepEqual(parsePostal(text), want, text);
});

test("a key matches by country letter and leading digits", () => {
  for (const [key, query, want] of [
    ["D80331", { letter: "", digits: "80" }, true],
    ["C8001", { letter: "", digits: "80" }, true],
    ["C8001", { letter: "C", digits: "80" }, true],
    ["D80331", { letter: "C", digits: "80" }, false],
    ["D08001", { letter: "", digits: "80" }, false], // digits at the start only
    ["A1010", { letter: "A", digits: "1010" }, true],
    ["A1010", { letter: "A", digits: "10100" }, false],
    ["C9490", { letter: "L", digits: "9490" }, false], // without the geodata no key is Liechtenstein's
  ]) assert.equal(keyMatches(key, query), want, `${key} ${JSON.stringify(query)}`);
});

// Liechtenstein's codes are "C" keys of state 51; Swiss codes share their leading 94.
const LI_PLZ = { C9490: ["Vaduz", 51], C9494: ["Schaan", 51], C9400: ["Rorschach", 45], D94032: ["Passau", 13] };

test("Liechtenstein: FL and LI name its keys alone, CH names them with the Swiss ones", () => {
  for (const [text, want] of [
    ["FL-9490", ["C9490"]],
    ["FL 9490", ["C9490"]],
    ["LI-9490", ["C9490"]],
    ["li9490", ["C9490"]],
    ["FL-94", ["C9490", "C9494"]],
    ["FL-9400", []],
    ["CH-94", ["C9490", "C9494", "C9400"]],
    ["94", ["C9490", "C9494", "C9400", "D94032"]],
  ]) {
    const query = parsePostal(text);
    assert.deepEqual(Object.keys(LI_PLZ).filter((k) => keyMatches(k, query, LI_PLZ)), want, text);
  }
});

test("Liechtenstein's results are labelled LI", () => {
  const units = [
    { key: "C949", name: "949", count: 2, plzs: ["C9490", "C9494"] },
    { key: "C940", name: "940", count: 1, plzs: ["C9400"] },
    { key: "C94", name: "94", count: 3, plzs: ["C9400", "C9490", "C9494"] }, // a coarser unit of both countries
  ];
  const of = (key) => units.find((u) => u.key === key).plzs;
  assert.deepEqual(unitResults(units, of, parsePostal("FL-94"), LI_PLZ).map((r) => r.label), ["LI 949", "LI 94"]);
  assert.deepEqual(unitResults(units, of, parsePostal("CH-94"), LI_PLZ).map((r) => r.label), ["LI 949", "CH 940", "CH 94"]);
  assert.deepEqual(unitResults(units, of, parsePostal("9490"), LI_PLZ).map((r) => r.label), ["LI 949", "LI 94"], "the country of the matching code");
  assert.equal(geodataResult(LI_PLZ, parsePostal("LI 9490")).label, "LI 9490 Vaduz");
  assert.equal(geodataResult(LI_PLZ, parsePostal("FL-9400")), null);
});

const UNITS = [
  { key: "u1", name: "Wien Innere Stadt", count: 1, plzs: ["A1010"] },
  { key: "u2", name: "80", count: 3, plzs: ["D80331", "D80333", "D80335"] },
  { key: "u3", name: "Zürich", count: 2, plzs: ["C8001", "C8002"] },
  { key: "u4", name: "Leer", count: 0, plzs: [] },
];
const plzsOf = (key) => UNITS.find((u) => u.key === key)?.plzs ?? [];

test("unit results: label with country code, count above 1 as meta, all the unit's keys", () => {
  assert.deepEqual(unitResults(UNITS, plzsOf, { letter: "", digits: "80" }), [
    { kind: "Fläche", icon: "select", label: "DE 80", meta: "3 PLZ", priority: 2, unitKeys: ["u2"], plzs: ["D80331", "D80333", "D80335"] },
    { kind: "Fläche", icon: "select", label: "CH Zürich", meta: "2 PLZ", priority: 2, unitKeys: ["u3"], plzs: ["C8001", "C8002"] },
  ]);
  assert.deepEqual(unitResults(UNITS, plzsOf, { letter: "A", digits: "10" }).map((r) => [r.label, r.meta]), [["AT Wien Innere Stadt", ""]]);
  assert.deepEqual(unitResults(UNITS, plzsOf, { letter: "L", digits: "9" }, {}), []);
});

test("unit results stop after twelve units, in the base map's order", () => {
  const many = Array.from({ length: 20 }, (_, i) => ({ key: "k" + i, name: "n" + i, count: 1 }));
  const got = unitResults(many, (key) => ["D1" + key.slice(1).padStart(4, "0")], { letter: "", digits: "1" });
  assert.deepEqual(got.map((r) => r.unitKeys[0]), many.slice(0, 12).map((u) => u.key));
});

const PLZ = { A1010: ["Wien"], D80331: ["München"], D80333: ["München"], C8001: ["Zürich"], D01067: ["Dresden"] };

test("geodata result: one key reads country, digits and place; several read the typed digits", () => {
  assert.deepEqual(geodataResult(PLZ, { letter: "", digits: "1010" }), { kind: "PLZ", icon: "select", label: "AT 1010 Wien", meta: "", priority: 2, unitKeys: [], plzs: ["A1010"] });
  assert.deepEqual(geodataResult(PLZ, { letter: "", digits: "80" }), { kind: "PLZ", icon: "select", label: "PLZ 80…", meta: "3 PLZ", priority: 2, unitKeys: [], plzs: ["D80331", "D80333", "C8001"] });
  assert.deepEqual(geodataResult(PLZ, { letter: "D", digits: "80" }).plzs, ["D80331", "D80333"]);
  assert.equal(geodataResult(PLZ, { letter: "", digits: "9" }), null);
});

test("geodata result takes the first 400 matching keys in member order", () => {
  const plz = {};
  for (let i = 0; i < 500; i++) plz["D" + String(10000 + i)] = ["Ort"];
  const got = geodataResult(plz, { letter: "", digits: "1" });
  assert.equal(got.plzs.length, 400);
  assert.deepEqual(got.plzs.slice(0, 2), ["D10000", "D10001"]);
  assert.equal(got.meta, "400 PLZ");
});
