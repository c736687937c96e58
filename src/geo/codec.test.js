import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import {
  ALPHABET, PLANE, check, decode, decodeFlat, decodeInts, decodePoints, encode, encodeInt, project, unproject,
} from "./codec.js";

// A lake ring of the real data set, small enough to check by hand.
const LAKE = "63xBgyI7BADlBmFhDuDAqByB";
const LAKE_INTS = [25469, 4384, -30, 0, -2, -19, 83, -49, 55, 0, 21, 25];
const LAKE_POINTS = [[25469, 4384], [25439, 4384], [25437, 4365], [25520, 4316], [25575, 4316], [25596, 4341]];

test("a known ring decodes to its integers and points and encodes back", () => {
  assert.deepEqual(decodeInts(LAKE), LAKE_INTS);
  assert.deepEqual(decodePoints(LAKE), LAKE_POINTS);
  assert.deepEqual([...decodeFlat(LAKE)], LAKE_POINTS.flat());
  assert.equal(decode, decodeFlat);
  assert.equal(encode(LAKE_POINTS), LAKE);
  assert.equal(encode(LAKE_POINTS.flat()), LAKE);
  assert.equal(encode(Int32Array.from(LAKE_POINTS.flat())), LAKE);
});

test("integers encode with sign folding and the fewest groups", () => {
  const cases = [
    [0, "A"], [-1, "B"], [1, "C"], [15, "e"], [-16, "f"], [16, "gB"],
    [-17, "hB"], [511, "$f"], [512, "ggB"], [-2837, "pxF"],
    // Beyond 2^31 multiplication keeps the value exact where shifts would wrap.
    [2 ** 40, "ggggggggC"],
  ];
  for (const [n, text] of cases) {
    assert.equal(encodeInt(n), text, `encode ${n}`);
    assert.deepEqual(decodeInts(text), [n], `decode ${text}`);
  }
});

test("points off the plane are kept as they are", () => {
  const points = [[-817, 5000], [-800, 102768], [80001, -3]];
  assert.deepEqual(decodePoints(encode(points)), points);
});

test("encode refuses what cannot be written", () => {
  assert.throws(() => encode([[1.5, 2]]), RangeError);
  assert.throws(() => encode([1, 2, 3]), RangeError);
  assert.throws(() => encodeInt(NaN), RangeError);
  assert.equal(encode([]), "");
});

test("encode leaves its input untouched", () => {
  const points = LAKE_POINTS.map((p) => [...p]);
  encode(points);
  assert.deepEqual(points, LAKE_POINTS);
});

test("decoding rejects broken texts", () => {
  const cases = [
    ["AA!A", /bad character at 2/],
    ["AAg", /ends inside an integer/],
    ["AAA", /odd count/],
    ["AÄ", /bad character at 1/],
  ];
  for (const [text, message] of cases) {
    assert.throws(() => decodeFlat(text), message, text);
  }
  assert.throws(() => decodeInts("Ag"), /ends inside/);
});

test("check reports every fault of a text", () => {
  const cases = [
    // [text, kind, expected fault patterns (all must appear, nothing else)]
    [LAKE, "ring", []],
    ["CCCA", "line", []],
    ["CC!C", "ring", [/outside the alphabet/]],
    ["CCC", "line", [/odd count/]],
    ["CCg", "line", [/ends inside/]],
    ["gACAC", "line", [/integer at 0 is not written minimally/]],
    ["CCgAC", "line", [/integer at 2 is not written minimally/]],
    ["CCCCAA", "line", [/point 2 repeats/]],
    // (1,1) (2,1) (1,2) (1,1): the closing copy of the first point
    ["CCCABCAB", "ring", [/first point is repeated/]],
    ["CCCA", "ring", [/2 distinct points/]],
    // (1,1) (2,2) (1,1): two distinct points and a closing copy
    ["CCCCBB", "ring", [/first point is repeated/, /2 distinct points/]],
    ["CC", "line", [/1 points, needs 2/]],
    ["ggggggggCA", "line", [/integer at 0 is out of range/, /1 points/]],
    // (2^30 − 1, 0) then a step of (1, 1): every integer fits, the point does not
    [encodeInt(0x3fffffff) + "ACC", "line", [/point 1 lies out of range/]],
    ["", "ring", [/0 distinct points/]],
  ];
  for (const [text, kind, expected] of cases) {
    const { faults } = check(text, { kind });
    assert.equal(faults.length, expected.length, `${text}: ${faults.join("; ")}`);
    for (const pattern of expected) assert.ok(faults.some((f) => pattern.test(f)), `${text}: ${pattern} in ${faults}`);
  }
});

test("check gives the points of a readable text", () => {
  assert.deepEqual([...check(LAKE, { kind: "ring" }).points], LAKE_POINTS.flat());
  assert.equal(check("C!", {}).points, null);
});

test("the alphabet has 64 distinct characters", () => {
  assert.equal(new Set(ALPHABET).size, 64);
});

test("the plane's edges lie at the fixed longitudes and latitudes", () => {
  const round6 = (v) => Math.round(v * 1e6) / 1e6;
  const [west, north] = unproject(0, 0);
  const [east, south] = unproject(PLANE.W, PLANE.H);
  assert.equal(round6(west), 5.866736);
  assert.equal(round6(north), 55.05868);
  assert.equal(round6(east), 17.209631);
  assert.equal(round6(south), 45.818012);
  assert.deepEqual(
    [PLANE.W, PLANE.H, PLANE.mx0, PLANE.my1, PLANE.mk],
    [80000, 102767, 0.10239385954528206, 1.1560214281112609, 404099.867013367],
  );
});

test("projection and its inverse agree", () => {
  const places = [[13.404954, 52.520008], [16.373819, 48.208174], [8.541694, 47.376887], [5.866736, 55.05868], [0, 0]];
  for (const [lon, lat] of places) {
    const [x, y] = project(lon, lat);
    const [lon2, lat2] = unproject(x, y);
    assert.ok(Math.abs(lon2 - lon) < 1e-9 && Math.abs(lat2 - lat) < 1e-9, `${lon},${lat}`);
  }
  const [x0, y0] = project(5.866736, 55.05868);
  assert.ok(Math.abs(x0) < 0.01 && Math.abs(y0) < 0.01);
  // North up, y growing to the south.
  assert.ok(project(10, 48)[1] > project(10, 50)[1]);
});

const RAW_FILE = new URL("../../build/geodata/raw.json", import.meta.url);

test("every geometry string of the built set survives a round trip", (t) => {
  if (!fs.existsSync(RAW_FILE)) {
    t.skip("build/geodata/raw.json not built yet (make geodata)");
    return;
  }
  const raw = JSON.parse(fs.readFileSync(RAW_FILE, "utf8"));
  const strings = [
    ...Object.values(raw.plz).flatMap((entry) => entry[6]),
    ...raw.aqua, ...raw.rivers, ...raw.roadsP, ...raw.roadsS,
  ];
  assert.ok(strings.length > 0);
  let broken = 0;
  for (const text of strings) if (encode(decodeFlat(text)) !== text) broken++;
  assert.equal(broken, 0, `${broken} of ${strings.length} strings differ after a round trip`);
});
