import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync, spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { validateRaw } from "../validate.js";
import { tinyRaw, serialise } from "./fixtures/tiny-raw.js";
import { decodePoints, encode } from "../../../src/geo/codec.js";
import { unitSize } from "../validate/geometry.js";

const VALIDATE = fileURLToPath(new URL("../validate.js", import.meta.url));

// One change to the valid set, made on the object before writing it.
const changed = (change, writeOptions) => () => {
  const raw = tinyRaw();
  change(raw);
  return serialise(raw, writeOptions);
};
// One change to the written text.
const edited = (edit) => () => edit(serialise(tinyRaw()));
const ring = (raw, key) => decodePoints(raw.plz[key][6][0]);
const setRing = (raw, key, points) => (raw.plz[key][6][0] = encode(points));

const rulesOf = (errors) => new Set(errors.map((e) => e.slice(0, e.indexOf(":"))));

test("the valid tiny set passes", () => {
  const result = validateRaw(serialise(tinyRaw()));
  assert.deepEqual(result.errors, []);
  assert.deepEqual(result.notes, []);
  assert.equal(result.ok, true);
});

// [what is broken, make the text, rules that must fail (and no other), a fault that must be among them]
const BROKEN = [
  // D01001's left edge gets a vertex that D01000's right edge lacks.
  ["odd border", changed((raw) => setRing(raw, "D01001", [...ring(raw, "D01001"), [2000, 1500]])),
    ["shared borders"], /vertex 2000,1500 of D01001 lies inside the edge 2000,(1000-2000,2000|2000-2000,1000) of D01000/],
  ["backslash in a name", changed((raw) => (raw.plz.D01003[0] = "Ort\\3")), ["no backslash"], /backslash in string "Ort/],
  ["escaped letter", edited((t) => t.replace("Thüringen", "Th\\u00fcringen")), ["no backslash"], /\\u/],
  ["state index out of range", changed((raw) => (raw.plz.D01016[1] = 16)), ["state index"], /D01016: state 16 outside 0..15/],
  ["Liechtenstein filed as a canton", changed((raw) => (raw.plz.C9485[1] = 50)),
    ["state index", "state table"], /C9485: state 50, Liechtenstein's codes have 51/],
  ["Swiss unit as Liechtenstein", changed((raw) => (raw.plz.C1100[1] = 51)), ["state index", "state table"], /C1100: state 51 outside 25..50/],
  ["district index out of range", changed((raw) => (raw.plz.A1090[2] = 52)), ["district index"], /A1090: district 52 outside 0..51/],
  ["Swiss district not its canton", changed((raw) => (raw.plz.C1100[2] = 25)), ["district index"], /C1100 of state 26 has district 25, expected 26/],
  ["districts out of first-use order", changed((raw) => {
    [raw.plz.D01001[2], raw.plz.D01002[2]] = [2, 1];
  }), ["district order"], /D01001 is the first unit of district 2/],
  ["canton entries out of state order", changed((raw) => {
    [raw.lk[50], raw.lk[51]] = [raw.lk[51], raw.lk[50]];
  }), ["district table"], /lk entry 50 is "Liechtenstein", expected canton "Appenzell Innerrhoden"/],
  ["district name twice", changed((raw) => (raw.lk[20] = raw.lk[19])), ["district table"], /lk entry 20 "Bezirk 2" repeats entry 19/],
  ["non-minimal integer", changed((raw) => (raw.plz.D01000[6][0] = raw.plz.D01000[6][0].replace("A", "gA"))),
    ["geometry"], /D01000 ring 0: integer at \d+ is not written minimally/],
  ["odd count of integers", changed((raw) => (raw.plz.D01000[6][0] += "C")), ["geometry"], /D01000 ring 0: odd count/],
  ["character outside the alphabet", changed((raw) => (raw.plz.D01000[6][0] += "=")), ["geometry"], /outside the alphabet/],
  ["area without its decimal", changed((raw) => (raw.plz.C1100[4] = 80), { areaText: (key, a) => (key === "C1100" ? "80" : a.toFixed(1)) }),
    ["area with one decimal"], /area 80 of C1100/],
  ["area with two decimals", changed(() => {}, { areaText: (key, a) => (key === "D01000" ? "10.50" : a.toFixed(1)) }),
    ["area with one decimal"], /area 10.50 of D01000/],
  ["repeated point", changed((raw) => {
    const p = ring(raw, "D01002");
    setRing(raw, "D01002", [p[0], p[1], p[1], p[2], p[3]]);
  }), ["geometry"], /D01002 ring 0: point 2 repeats the point before it/],
  ["first point repeated at the end", changed((raw) => {
    const p = ring(raw, "D01002");
    setRing(raw, "D01002", [...p, p[0]]);
  }), ["geometry"], /D01002 ring 0: first point is repeated at the end/],
  ["ring of two points", changed((raw) => setRing(raw, "C1200", ring(raw, "C1200").slice(0, 2))),
    ["geometry"], /C1200 ring 0: ring has 2 distinct points/],
  ["wrong member order", changed((raw) => {
    const copy = { ...raw };
    for (const k of Object.keys(raw)) delete raw[k];
    for (const k of ["W", "H", "mx0", "my1", "mk", "bl", "lk", "plz", "rivers", "aqua", "roadsP", "roadsS", "cities"]) raw[k] = copy[k];
  }), ["member order"], /members are W,H,mx0,my1,mk,bl,lk,plz,rivers,aqua/],
  ["white space between tokens", edited((t) => t.replace('{"W":80000,', '{"W": 80000,')), ["no white space"], /offset 5/],
  ["line break at the end", edited((t) => `${t}\n`), ["no white space", "one line"], /end of text/],
  ["number not in shortest form", edited((t) => t.replace("404099.867013367", "404099.8670133670")),
    ["shortest numbers"], /404099.8670133670 at mk/],
  ["integer in exponent form", edited((t) => t.replace('["Wien",10500,1500,2000]', '["Wien",10500,1500,2e3]')),
    ["shortest numbers"], /2e3 at cities\/1\/3/],
  ["duplicate key", edited((t) => t.replace('"plz":{', `"plz":{"D01000":${JSON.stringify(tinyRaw().plz.D01000)},`)),
    ["unique keys"], /duplicate key "D01000" in plz/],
  ["wrong size", changed((raw) => (raw.plz.D01003[7] = 999999)), ["size"], /D01003: size 999999, its largest ring measures 1000000/],
  ["size of the hole, not the outer ring", changed((raw) => (raw.plz.D01005[7] = 40000)), ["size"], /D01005: size 40000/],
  ["inhabitants on an Austrian unit", changed((raw) => (raw.plz.A1020[3] = 5)), ["carrier rule"], /A1020: inhabitants 5/],
  ["key of wrong form", changed((raw) => (raw.plz.D1234 = [...raw.plz.D01000])), ["key form"], /"D1234"/],
  ["key of unknown country", changed((raw) => (raw.plz.L9490 = [...raw.plz.C9485])), ["key form"], /"L9490"/],
  ["entry of seven positions", changed((raw) => (raw.plz.D01017 = raw.plz.D01000.slice(0, 7))), ["entry layout"], /D01017 does not hold exactly 8/],
  ["label point not integers", changed((raw) => (raw.plz.D01000[5] = [1500.5, 1500])), ["entry layout"], /D01000: label point not two integers/],
  ["label point outside the plane", changed((raw) => (raw.plz.D01000[5] = [-1, 1500])), ["label point"], /D01000: label point -1,1500 outside the plane/],
  ["inhabitants negative", changed((raw) => (raw.plz.D01000[3] = -1)), ["entry layout"], /inhabitants not an integer ≥ 0/],
  ["enclave written from another start", changed((raw) => {
    const p = ring(raw, "D01016");
    setRing(raw, "D01016", [...p.slice(1), p[0]]);
  }), ["enclaves"], /D01005 and D01016 are written differently/],
  ["same ground in two units", changed((raw) => (raw.plz.D01017 = ["Doppel", 0, 0, 0, 0, [1500, 1500], [...raw.plz.D01000[6]], 1000000])),
    ["same ground twice"], /D01000 and D01017 both hold the ring at 1000,1000 as their own ground/],
  ["constant changed", changed((raw) => (raw.W = 80001)), ["constants"], /W is 80001, expected 80000/],
  ["state name changed", changed((raw) => (raw.bl[3] = "Sachsen Anhalt")), ["state table"], /first at 3/],
  ["lake of two points", changed((raw) => (raw.aqua[0] = encode([[1, 1], [5, 5]]))), ["layers"], /aqua 0: ring has 2 distinct points/],
  ["river of one point", changed((raw) => (raw.rivers[0] = encode([[1, 1]]))), ["layers"], /rivers 0: line has 1 points/],
  ["road with a repeated point", changed((raw) => (raw.roadsS[0] = encode([[1, 1], [1, 1], [3, 3]]))), ["layers"], /roadsS 0: point 1 repeats/],
  ["cities out of order", changed((raw) => raw.cities.reverse()), ["cities"], /row 2 "Berlin" has 3000 inhabitants, more than/],
  ["city row of wrong types", changed((raw) => (raw.cities[1] = ["Wien", 10500, 1500, "2000"])), ["cities"], /row 1 is not/],
  ["units not an object", changed((raw) => (raw.plz = [])), ["units"], /plz is not an object/],
  ["no units", changed((raw) => (raw.plz = {})), ["state table", "district order"], /state 0 "Sachsen" has no unit/],
  ["layer not a list", changed((raw) => (raw.rivers = "river")), ["layers"], /rivers is not an array/],
  ["lake not a text", changed((raw) => (raw.aqua = [12])), ["layers"], /aqua 0: not a text/],
  ["not JSON", edited((t) => t.slice(0, -1)), ["JSON"], /not valid JSON/],
];

test("each broken set fails with its own fault", async (t) => {
  for (const [what, make, rules, fault] of BROKEN) {
    await t.test(what, () => {
      const { ok, errors } = validateRaw(make());
      assert.equal(ok, false);
      assert.deepEqual([...rulesOf(errors)].sort(), [...rules].sort(), errors.join(" | "));
      assert.ok(errors.some((e) => fault.test(e)), `${fault} not in ${errors.join(" | ")}`);
    });
  }
});

test("a unit's size is its largest ring's area, a half rounded to even", () => {
  const cases = [
    // [rings, size]
    [[[0, 0, 5, 0, 0, 1]], 2], // 2.5
    [[[0, 0, 7, 0, 0, 1]], 4], // 3.5
    [[[0, 0, 1, 0, 0, 1]], 0], // 0.5
    [[[0, 0, 0, 1, 3, 0]], 2], // 1.5, the other way round
    [[[0, 0, 2, 0, 2, 2, 0, 2], [10, 10, 13, 10, 13, 13, 10, 13]], 9],
    [[[0, 0, 4, 0, 8, 0]], 0], // a sliver enclosing nothing
  ];
  for (const [rings, size] of cases) assert.equal(unitSize(rings.map((r) => Int32Array.from(r))), size, JSON.stringify(rings));
});

test("a country's outline may not exceed its ring limit", () => {
  const text = serialise(tinyRaw());
  assert.equal(validateRaw(text, { maxOutlineRings: { D: 1 } }).ok, true);
  const { errors } = validateRaw(text, { maxOutlineRings: { D: 0 } });
  assert.deepEqual(errors, ["outline rings: D: the country's outline has 1 rings, more than the limit 0"]);
});

test("figures count units, sums and outline rings", () => {
  const raw = tinyRaw();
  // An island: a German unit away from the rest adds an outline ring.
  raw.plz.D01017 = ["Eiland", 0, 0, 0, 0, [6300, 6300], [encode([[6000, 6000], [7000, 6000], [6000, 7000]])], 500000];
  const { ok, figures } = validateRaw(serialise(raw));
  assert.ok(ok);
  const german = Object.entries(raw.plz).filter(([k]) => k[0] === "D").map(([, e]) => e);
  assert.equal(figures.units.D.units, german.length);
  assert.equal(figures.units.D.inhabitants, german.reduce((s, e) => s + e[3], 0));
  assert.equal(figures.units.D.area10, Math.round(german.reduce((s, e) => s + e[4], 0) * 10));
  assert.equal(figures.units.D.carriers, german.filter((e) => e[3] > 0).length);
  assert.equal(figures.units.D.rings, german.reduce((s, e) => s + e[6].length, 0));
  assert.deepEqual(figures.outline.D.smallest.slice(0, 2), [500000, 16000000]);
  assert.equal(figures.outline.D.rings, 2);
  assert.equal(figures.outline.A.rings, 1);
  assert.deepEqual(figures.stateOutline[0], { rings: 2, smallest: 500000 });
  assert.equal(figures.stateOutline[5].rings, 1, "the enclave fills its hole");
  assert.deepEqual(figures.enclaves, ["D01005 and D01016"]);
  assert.equal(figures.layers.roadsP.points, 3);
  assert.equal(figures.characters, serialise(raw).length);
});

test("a hole without its enclave stays a ring of the outline", () => {
  const raw = tinyRaw();
  delete raw.plz.D01016;
  raw.lk.splice(16, 1);
  for (const e of Object.values(raw.plz)) if (e[2] > 16) e[2]--;
  const { ok, errors, figures } = validateRaw(serialise(raw));
  assert.ok(ok, errors.join(" | "));
  assert.equal(figures.outline.D.rings, 2);
  assert.deepEqual(figures.outline.D.smallest[0], 40000);
});

test("unusual carriers are reported, not failed", () => {
  const { ok, notes } = validateRaw(changed((raw) => (raw.plz.D01001[4] = 2.5))());
  assert.ok(ok);
  assert.deepEqual(notes, ["1 German units have inhabitants without area or area without inhabitants: D01001"]);
});

// A municipality directory whose matched rows sum to the tiny set's German
// figures, plus one row the build could not place.
function sourceDir(raw) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-validate-"));
  fs.mkdirSync(path.join(dir, "de"));
  const german = Object.values(raw.plz).filter((e) => e[1] <= 15);
  const inhabitants = german.reduce((s, e) => s + e[3], 0);
  const area = german.reduce((s, e) => s + e[4], 0);
  const rows = [
    "satzart,ars,name,flaeche_km2,einwohner,plz,lon,lat",
    "10,01,Land,,,,,",
    `60,010010000000,"Stadt, Groß",${(area - 1).toFixed(2)},${inhabitants - 100},01000,9.1,54.1`,
    "60,010010000001,Dorf,1.00,100,01001,9.2,54.2",
    "60,010020000000,Fern,5.55,555,01002,9.3,54.3",
  ];
  fs.writeFileSync(path.join(dir, "de", "gemeindeverzeichnis-2021.csv"), `${rows.join("\n")}\n`);
  return dir;
}

test("Austrian areas far from their size on the ground are reported", () => {
  const raw = tinyRaw();
  for (const [key, e] of Object.entries(raw.plz)) if (key[0] === "A") e[4] = Math.round(e[4] * 1000) / 10;
  const { ok, notes } = validateRaw(serialise(raw));
  assert.ok(ok);
  assert.deepEqual(notes, ["A: only 0 of 9 units have an area within 2 % of their size on the ground"]);
  assert.ok(validateRaw(serialise(tinyRaw())).figures.units.C.areaAgrees >= 26);
});

test("German sums are compared with the municipality directory", () => {
  const raw = tinyRaw();
  const text = serialise(raw);
  const dir = sourceDir(raw);
  try {
    const matched = validateRaw(text, { sourceDir: dir, report: { unmatchedMunicipalities: ["010020000000"] } });
    assert.deepEqual(matched.errors, []);
    assert.equal(matched.figures.source.unmatched, 1);

    const nested = validateRaw(text, { sourceDir: dir, report: { municipalities: { unmatched: [{ ars: "010020000000", name: "Fern" }] } } });
    assert.deepEqual(nested.errors, []);

    const missing = validateRaw(text, { sourceDir: dir, report: { unmatched: [] } });
    assert.equal(missing.ok, false);
    assert.ok(missing.errors.some((e) => /^source totals: German inhabitants sum to \d+, the matched municipalities to \d+/.test(e)));

    // The build's text report names municipalities by their 8-digit key.
    const reportFile = path.join(dir, "report.txt");
    fs.writeFileSync(reportFile, "Geodata build\nGermany municipalities without a unit: 01002000 Fern\nTimings: 1 s\n");
    assert.deepEqual(validateRaw(text, { sourceDir: dir, reportFile }).errors, []);
    fs.writeFileSync(reportFile, "Germany municipalities without a unit: none\n");
    assert.equal(validateRaw(text, { sourceDir: dir, reportFile }).ok, false);

    const unreported = validateRaw(text, { sourceDir: dir });
    assert.equal(unreported.ok, true);
    assert.ok(unreported.notes.some((n) => /^no build report/.test(n)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the command line prints figures and faults and sets its exit status", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-validate-"));
  try {
    const good = path.join(dir, "good.json");
    fs.writeFileSync(good, serialise(tinyRaw()));
    const out = execFileSync(process.execPath, [VALIDATE, good], { encoding: "utf8" });
    assert.match(out, /Germany: 17 units/);
    assert.match(out, /good\.json: valid/);

    const bad = path.join(dir, "bad.json");
    fs.writeFileSync(bad, `${serialise(tinyRaw())}\n`);
    const run = spawnSync(process.execPath, [VALIDATE, bad], { encoding: "utf8" });
    assert.equal(run.status, 1);
    assert.match(run.stdout, /error: no white space: white space outside strings at offset \d+ \(end of text\)/);

    assert.equal(spawnSync(process.execPath, [VALIDATE], { encoding: "utf8" }).status, 2);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

const BUILT = new URL("../../../build/geodata/raw.json", import.meta.url);

// Counts the outline rings of a group the plain way: edges as text keys,
// odd ones kept, rings as connected parts. That equals the ring count only
// where every vertex has two outline edges, so otherwise it gives null.
function plainOutline(rings) {
  const count = new Map();
  for (const flat of rings) {
    const n = flat.length / 2;
    for (let i = 0; i < n; i++) {
      const a = `${flat[2 * i]},${flat[2 * i + 1]}`;
      const j = (i + 1) % n;
      const b = `${flat[2 * j]},${flat[2 * j + 1]}`;
      const k = a < b ? `${a} ${b}` : `${b} ${a}`;
      count.set(k, (count.get(k) ?? 0) + 1);
    }
  }
  const degree = new Map();
  const next = new Map();
  for (const [k, c] of count) {
    if (c % 2 === 0) continue;
    const [a, b] = k.split(" ");
    for (const [p, q] of [[a, b], [b, a]]) {
      degree.set(p, (degree.get(p) ?? 0) + 1);
      if (!next.has(p)) next.set(p, []);
      next.get(p).push(q);
    }
  }
  if ([...degree.values()].some((d) => d !== 2)) return null;
  const seen = new Set();
  let components = 0;
  for (const start of next.keys()) {
    if (seen.has(start)) continue;
    components++;
    const stack = [start];
    while (stack.length) {
      const v = stack.pop();
      if (seen.has(v)) continue;
      seen.add(v);
      stack.push(...next.get(v));
    }
  }
  return components;
}

test("the built set's figures agree with a direct count", async (t) => {
  if (!fs.existsSync(BUILT)) {
    t.skip("build/geodata/raw.json not built yet (make geodata)");
    return;
  }
  const { decodeFlat } = await import("../../../src/geo/codec.js");
  const text = fs.readFileSync(BUILT, "utf8");
  const raw = JSON.parse(text);
  const { figures } = validateRaw(text);
  for (const letter of ["D", "A", "C"]) {
    const entries = Object.entries(raw.plz).filter(([k]) => k[0] === letter).map(([, e]) => e);
    const got = figures.units[letter];
    assert.equal(got.units, entries.length, letter);
    assert.equal(got.rings, entries.reduce((s, e) => s + e[6].length, 0), letter);
    assert.equal(got.inhabitants, entries.reduce((s, e) => s + e[3], 0), letter);
    const rings = entries.flatMap((e) => e[6].map(decodeFlat));
    assert.equal(got.points, rings.reduce((s, r) => s + r.length / 2, 0), letter);
    const plain = plainOutline(rings);
    if (plain !== null) assert.equal(figures.outline[letter].rings, plain, `${letter} outline rings`);
  }
  assert.equal(figures.characters, text.length);
  assert.equal(figures.layers.aqua.count, raw.aqua.length);
});
