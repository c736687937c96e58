import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { assignDistricts, assignCarriers } from "../countries/de.js";
import { readDirectory, mergeObsolete } from "../countries/ch.js";
import { officialName, qualifies, nearbyIndex } from "../cities.js";

test("a German code's district: most rows win, ties go to the smallest AGS, no district means the city", () => {
  const rows = [
    { plz: "1067", ags: "14612000", ort: "Dresden", landkreis: "", bundesland: "Sachsen" },
    { plz: "8468", ags: "14523000", ort: "A", landkreis: "Vogtlandkreis", bundesland: "Sachsen" },
    { plz: "8468", ags: "16076000", ort: "B", landkreis: "Greiz", bundesland: "Thüringen" },
    { plz: "8468", ags: "16076001", ort: "C", landkreis: "Greiz", bundesland: "Thüringen" },
    { plz: "99999", ags: "16000002", ort: "X", landkreis: "Zwei", bundesland: "Thüringen" },
    { plz: "99999", ags: "16000001", ort: "Y", landkreis: "Eins", bundesland: "Thüringen" },
  ];
  const d = assignDistricts(rows, "list.csv");
  assert.deepEqual(d.get("01067"), { state: 0, district: "Dresden", several: false });
  assert.deepEqual(d.get("08468"), { state: 2, district: "Greiz", several: true });
  assert.equal(d.get("99999").district, "Eins");
  assert.throws(() => assignDistricts([{ ...rows[0], bundesland: "Wien" }], "list.csv"), /list\.csv.*Wien/);
});

test("carrier rule: confirmed seat code, else the centre's unit, else the unconfirmed seat, else unmatched", () => {
  const codes = new Set(["10178", "12529", "20095"]);
  const pairs = new Set(["10178\t11000000"]);
  const at = (lon) => (lon === 13 ? "12529" : null);
  const m = (ags, plz, lon, inhabitants) => ({ ags, plz, lon, lat: 52, inhabitants, area100: 100 * inhabitants });
  const { carrier, byRule, unmatched } = assignCarriers([
    m("11000000", "10178", 13, 5), // seat confirmed: 10178, not the centre's unit
    m("12061000", "10178", 13, 3), // seat not confirmed: centre -> 12529
    m("02000000", "20095", NaN, 2), // no centre: unconfirmed seat
    m("09999999", "", NaN, 1), // nothing
    m("12062000", "12529", 13, 4), // centre again: sums add up
  ], codes, pairs, at);
  assert.deepEqual(Object.fromEntries([...carrier].map(([k, v]) => [k, v.inhabitants])), { 10178: 5, 12529: 7, 20095: 2 });
  assert.deepEqual(byRule, { seat: 1, centre: 2, seatUnconfirmed: 1 });
  assert.deepEqual(unmatched.map((x) => x.ags), ["09999999"]);
});

test("Swiss locality directory: the 00 row names a code, Liechtenstein is state 51", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-ch-"));
  const file = path.join(dir, "dir.csv");
  const head = "\ufeffOrtschaftsname;PLZ;Zusatzziffer;Gemeindename;BFS-Nr;Kantonskürzel;E;N;Sprache;Validity";
  const rows = [
    "Aeugstertal;8914;02;Aeugst am Albis;1;ZH;8.49;47.28;de;2008-07-01",
    "Aeugst am Albis;8914;00;Aeugst am Albis;1;ZH;8.48;47.26;de;2008-07-01",
    "Vaduz;9490;00;Vaduz;7001;;9.52;47.14;de;2008-07-01",
    "Biel/Bienne;2502;00;Biel/Bienne;371;BE;7.24;47.13;de;2008-07-01",
  ];
  fs.writeFileSync(file, [head, ...rows].join("\n") + "\n");
  const d = readDirectory(file);
  assert.equal(d.get("8914").names, "Aeugst am Albis");
  assert.equal(d.get("8914").state, 37);
  assert.equal(d.get("9490").state, 51);
  assert.equal(d.get("2502").names, "Biel/Bienne");
  fs.writeFileSync(file, [head, "Nowhere;1234;00;X;1;XX;8;47;de;2008-07-01"].join("\n"));
  assert.throws(() => readDirectory(file), /dir\.csv: code 1234 has the unknown canton "XX"/);
  fs.rmSync(dir, { recursive: true });
});

test("an obsolete code's area joins the neighbour with the longest common border", () => {
  const poly = (plz, ring) => ({ type: "Feature", properties: { plz }, geometry: { type: "Polygon", coordinates: [[...ring, ring[0]]] } });
  // old (1..2 x 0..3) shares 3 units of border with "1000" (left), 1 with "2000" (below right).
  const features = [
    poly("1000", [[0, 0], [1, 0], [1, 1], [1, 2], [1, 3], [0, 3]]),
    poly("2000", [[2, 0], [3, 0], [3, 1], [2, 1]]),
    poly("9999", [[1, 0], [2, 0], [2, 1], [2, 3], [1, 3], [1, 2], [1, 1]]),
  ];
  const directory = new Map([["1000", {}], ["2000", {}]]);
  const { features: out, joined } = mergeObsolete(features, directory);
  assert.deepEqual(joined, ["9999→1000"]);
  assert.deepEqual(out.map((f) => f.properties.plz), ["1000", "2000", "1000"]);
});

test("a city keeps an official name or takes the official one among its alternates", () => {
  const official = [
    { name: "München", lon: 11.57, lat: 48.14 },
    { name: "Wien", lon: 16.37, lat: 48.21 },
    { name: "Köln", lon: 6.95, lat: 50.94 },
  ];
  const nearby = (pt, km) => official.filter((p) => Math.hypot((p.lon - pt.lon) * 73, (p.lat - pt.lat) * 111) <= km);
  const cases = [
    [{ name: "Munich", alternates: ["Monaco di Baviera", "München"], lon: 11.58, lat: 48.14 }, "München"],
    [{ name: "Köln", alternates: ["Cologne"], lon: 6.96, lat: 50.94 }, "Köln"],
    // "Wien" is an alternate here but lies far away: no official name.
    [{ name: "Vienna", alternates: ["Wien"], lon: 9.0, lat: 47.0 }, null],
  ];
  for (const [city, expected] of cases) assert.equal(officialName(city, nearby), expected, city.name);
});

test("an official name with a qualifier matches the plain city name", () => {
  const cases = [
    ["Oldenburg (Oldb)", "Oldenburg", true],
    ["Cottbus/Chóśebuz", "Cottbus", true],
    ["Weiden i.d.OPf.", "Weiden", true],
    ["Rottenburg am Neckar", "Rottenburg", true],
    ["Halle Neustadt", "Halle", false],
    ["Hallein", "Halle", false],
    ["Halle", "Halle", false],
  ];
  for (const [official, name, expected] of cases) assert.equal(qualifies(official, name), expected, official);
});

test("the place index finds every place within the radius, also east and west", () => {
  // Places on a 0.05° lattice from the Alps to the sea; at these latitudes
  // 20 km reach over more than one 0.25° cell of longitude.
  const places = [];
  for (let lon = 5.5; lon <= 17.5; lon += 0.05) for (let lat = 45.5; lat <= 55.5; lat += 0.05) places.push({ lon, lat });
  const nearby = nearbyIndex(places);
  const km = (a, b) => Math.hypot((a.lon - b.lon) * Math.cos(((a.lat + b.lat) / 2) * (Math.PI / 180)) * 111.2, (a.lat - b.lat) * 111.2);
  for (const pt of [{ lon: 10.24, lat: 51 }, { lon: 6.01, lat: 54.9 }, { lon: 16.99, lat: 46.01 }, { lon: 12.5, lat: 48.12 }]) {
    const want = places.filter((p) => km(p, pt) <= 20).length;
    assert.ok(want > 0);
    assert.equal(nearby(pt, 20).length, want, `${pt.lon},${pt.lat}`);
  }
});
