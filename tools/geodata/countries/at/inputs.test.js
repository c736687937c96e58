import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { load } from "../at.js";
import { writeFixture, fixtureCodes, fixtureTopology, fixtureGeonames, fixtureWof } from "./test-fixture.js";

const CODES = "at/rtr-plz.json";
const TOPO = "at/gemeinden-2021.topojson";
const GEONAMES = "at/zipcodes.at.csv";
const WOF = "at/wof-localities-at.csv";

const json = (v) => JSON.stringify(v);
const cut = (text) => text.slice(0, Math.floor(text.length * 0.6));
const withCodes = (edit) => { const c = fixtureCodes(); edit(c); return json(c); };
const withTopo = (edit) => { const t = fixtureTopology(); edit(t); return json(t); };

// [what is wrong, replaced files, file named, problem named]
const BROKEN = [
  ["code list missing", { [CODES]: null }, CODES, /file is missing/],
  ["code list truncated", { [CODES]: cut(json(fixtureCodes())) }, CODES, /not valid JSON/],
  ["code list without data", { [CODES]: json({ rows: [] }) }, CODES, /no array "data"/],
  ["code with three digits", { [CODES]: withCodes((c) => (c.data[1].plz = 201)) }, CODES, /four-digit "plz"/],
  ["unknown state letter", { [CODES]: withCodes((c) => (c.data[1].bundesland = "X")) }, CODES, /code 2001 has an unknown "bundesland"/],
  ["code twice", { [CODES]: withCodes((c) => c.data.push({ ...c.data[1] })) }, CODES, /code 2001 is addressable twice/],
  ["no addressable code", { [CODES]: withCodes((c) => c.data.forEach((r) => (r.adressierbar = "Nein"))) }, CODES, /no addressable code/],
  ["outlines missing", { [TOPO]: null }, TOPO, /file is missing/],
  ["outlines truncated", { [TOPO]: cut(json(fixtureTopology())) }, TOPO, /not valid JSON/],
  ["outlines not a topology", { [TOPO]: json({ type: "FeatureCollection", features: [] }) }, TOPO, /not a TopoJSON topology/],
  ["outlines without gemeinden", { [TOPO]: withTopo((t) => { t.objects = { other: t.objects.gemeinden }; }) }, TOPO, /no object "gemeinden"/],
  ["municipality without key", { [TOPO]: withTopo((t) => delete t.objects.gemeinden.geometries[2].properties.iso) }, TOPO, /geometry 3 has no five-digit "iso"/],
  ["municipality as a line", { [TOPO]: withTopo((t) => (t.objects.gemeinden.geometries[2].type = "LineString")) }, TOPO, /31001 is a LineString/],
  ["municipality with a missing arc", { [TOPO]: withTopo((t) => (t.objects.gemeinden.geometries[3].arcs = [[6, 3, 42, ~2]])) }, TOPO, /31002 refers to arcs the topology does not hold/],
  ["localities missing", { [GEONAMES]: null }, GEONAMES, /file is missing/],
  ["localities truncated in a line", { [GEONAMES]: fixtureGeonames().slice(0, fixtureGeonames().lastIndexOf(",48.")) }, GEONAMES, /line 7 has 9 fields, expected 11/],
  ["localities without a column", { [GEONAMES]: fixtureGeonames().replace("community_code", "gemeinde") }, GEONAMES, /lacks the column\(s\) community_code/],
  ["localities with a bad latitude", { [GEONAMES]: fixtureGeonames().replace("48.01,16.03", "north,16.03") }, GEONAMES, /line 3 has no coordinates/],
  ["localities empty", { [GEONAMES]: fixtureGeonames().split("\n")[0] + "\n" }, GEONAMES, /holds no rows/],
  ["points missing", { [WOF]: null }, WOF, /file is missing/],
  ["points without a column", { [WOF]: fixtureWof().replace("other_names", "names") }, WOF, /lacks the column\(s\) other_names/],
  ["points truncated in a line", { [WOF]: fixtureWof().slice(0, fixtureWof().indexOf(",48.004")) }, WOF, /line 3 has 4 fields, expected 9/],
];

for (const [what, replace, file, problem] of BROKEN) {
  test(`bad input stops the load with file and problem: ${what}`, async () => {
    const dir = writeFixture(replace);
    try {
      await assert.rejects(load(dir), (err) => {
        assert.ok(err.message.includes(file), `"${err.message}" names ${file}`);
        assert.match(err.message, problem);
        return true;
      });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
