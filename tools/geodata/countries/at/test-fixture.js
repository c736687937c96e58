// A small, valid set of the four Austrian inputs, written to a temporary
// folder, for the tests. Three municipalities in a row, each 0.02° square:
//
//   lat 48.02 +---------+---------+---------+
//             |  90101  |  31001  |  31002  |   90001 (all of Vienna)
//             |  Wien-  |  Ahof   |  Bdorf  |   covers 90101 again and
//             |  Innere |         | 2002 N  |   must be left out
//             |  Stadt  |  2001   | 2003 S  |
//   lat 48.00 +---------+---------+---------+
//           16.00     16.02     16.04     16.06
//
// Codes: 1010 (Vienna's 1st district), 2001 (Ahof, also filed once under an
// outdated municipality key), 2002 and 2003 splitting Bdorf north and south,
// 2004 that no source places, and 2999, not addressable.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const X = [16.0, 16.02, 16.04, 16.06];
const Y0 = 48.0, Y1 = 48.02;

export function fixtureTopology() {
  // Arcs: 0..3 the vertical borders (south to north), 4..6 the southern
  // edges (west to east), 7..9 the northern edges (east to west).
  const arcs = [
    ...X.map((x) => [[x, Y0], [x, Y1]]),
    [[X[0], Y0], [X[1], Y0]], [[X[1], Y0], [X[2], Y0]], [[X[2], Y0], [X[3], Y0]],
    [[X[1], Y1], [X[0], Y1]], [[X[2], Y1], [X[1], Y1]], [[X[3], Y1], [X[2], Y1]],
  ];
  const cell = (i) => [[4 + i, i + 1, 7 + i, ~i]];
  const geometries = [
    { type: "Polygon", arcs: cell(0), properties: { iso: "90001", name: "Wien" } },
    { type: "Polygon", arcs: cell(0), properties: { iso: "90101", name: "Wien-Innere Stadt" } },
    { type: "Polygon", arcs: cell(1), properties: { iso: "31001", name: "Ahof" } },
    { type: "Polygon", arcs: cell(2), properties: { iso: "31002", name: "Bdorf" } },
  ];
  return { type: "Topology", arcs, objects: { gemeinden: { type: "GeometryCollection", geometries } } };
}

export function fixtureCodes() {
  const row = (plz, ort, bundesland, adressierbar = "Ja") => ({
    plz, ort, bundesland, gueltigab: "2000-01-01", gueltigbis: null,
    plztyp: adressierbar === "Ja" ? "PLZ-Adressierung" : "PLZ-Postfach", internextern: "extern", adressierbar, postfach: "Nein",
  });
  return { data: [
    row(1010, "Wien", "W"), row(2001, "Ahof", "N"), row(2002, "Bdorf", "N"), row(2003, "Bdorf-Süd", "N"),
    row(2004, "Cstadt", "N"), row(2999, "Bdorf", "N", "Nein"),
  ] };
}

const GEONAMES_HEAD = "country_code,zipcode,place,state,state_code,province,province_code,community,community_code,latitude,longitude";

export function fixtureGeonames() {
  const row = (code, place, province, pcode, community, ccode, lat, lon) =>
    ["AT", code, place.includes(",") ? `"${place}"` : place, "Niederösterreich", "03", province, pcode, community, ccode, lat, lon].join(",");
  return [
    GEONAMES_HEAD,
    row("1010", "Wien, Innere Stadt", "Politischer Bezirk Wien (Stadt)", "900", "Innere Stadt", "901", 48.01, 16.01),
    row("2001", "Ahof", "Politischer Bezirk Testland", "310", "Ahof", "31001", 48.01, 16.03),
    row("2001", "Ahof-Mühle", "Politischer Bezirk Testland", "310", "Altgemeinde", "39999", 48.005, 16.025),
    row("2002", "Nordhof", "Politischer Bezirk Testland", "310", "Bdorf", "31002", 48.01, 16.05),
    row("2003", "Südhof", "Politischer Bezirk Testland", "310", "Bdorf", "31002", 48.005, 16.05),
    row("2999", "Bdorf", "Politischer Bezirk Testland", "310", "Bdorf", "31002", 48.01, 16.05),
  ].join("\n") + "\n";
}

export function fixtureWof() {
  return [
    "wof_id,placetype,name,other_names,lat,lon,src_geom,deprecated,population",
    "1,locality,Nordhof,,48.016,16.05,test,0,",
    "2,locality,Südhof,Suedhof,48.004,16.05,test,0,",
    "3,locality,Nordhof,,47.5,15.0,test,1,",
  ].join("\n") + "\n";
}

// Writes the set (with optional replacements: {file: text}) and returns the
// source folder.
export function writeFixture(replace = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-at-"));
  fs.mkdirSync(path.join(dir, "at"));
  const files = {
    "at/rtr-plz.json": JSON.stringify(fixtureCodes(), null, 2),
    "at/gemeinden-2021.topojson": JSON.stringify(fixtureTopology()),
    "at/zipcodes.at.csv": fixtureGeonames(),
    "at/wof-localities-at.csv": fixtureWof(),
    ...replace,
  };
  for (const [rel, text] of Object.entries(files)) if (text !== null) fs.writeFileSync(path.join(dir, rel), text);
  return dir;
}
