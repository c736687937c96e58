// Reads and checks the four Austrian sources. A file that is missing,
// truncated or shaped differently stops the build with its name and the
// problem, before any geometry work starts.
// Assumes: the files of at/README.md in the source folder; column names as
// published there.
import { readJson, readTable, readTopology, sourcePath, SourceError } from "../../source-files.js";

export const FILES = {
  codes: "at/rtr-plz.json",
  municipalities: "at/gemeinden-2021.topojson",
  localities: "at/zipcodes.at.csv",
  points: "at/wof-localities-at.csv",
};

export const STATE_LETTERS = ["W", "N", "B", "O", "Sa", "T", "V", "St", "K"];

const isCode = (s) => /^[1-9]\d{3}$/.test(s);
const isNumber = (s) => s.trim() !== "" && Number.isFinite(Number(s));

function readCodes(srcDir) {
  const file = sourcePath(srcDir, FILES.codes);
  const doc = readJson(file);
  if (!doc || !Array.isArray(doc.data)) throw new SourceError(file, 'has no array "data" of postal codes');
  const codes = [];
  const seen = new Set();
  doc.data.forEach((row, i) => {
    if (!row || typeof row !== "object") throw new SourceError(file, `row ${i + 1} of "data" is not an object`);
    if (row.adressierbar !== "Ja") return;
    const code = String(row.plz ?? "");
    if (!isCode(code)) throw new SourceError(file, `row ${i + 1} has no four-digit "plz" (${JSON.stringify(row.plz)})`);
    const state = STATE_LETTERS.indexOf(row.bundesland);
    if (state < 0) throw new SourceError(file, `code ${code} has an unknown "bundesland" (${JSON.stringify(row.bundesland)})`);
    if (typeof row.ort !== "string") throw new SourceError(file, `code ${code} has no text "ort"`);
    if (seen.has(code)) throw new SourceError(file, `code ${code} is addressable twice`);
    seen.add(code);
    codes.push({ code, ort: row.ort, state });
  });
  if (!codes.length) throw new SourceError(file, 'holds no addressable code (adressierbar "Ja")');
  return codes;
}

function readMunicipalities(srcDir) {
  const file = sourcePath(srcDir, FILES.municipalities);
  const topo = readTopology(file, "gemeinden");
  topo.objects.gemeinden.geometries.forEach((g, i) => {
    const iso = g?.properties?.iso;
    if (!/^\d{5}$/.test(String(iso ?? ""))) throw new SourceError(file, `geometry ${i + 1} has no five-digit "iso"`);
    if (g.type !== "Polygon" && g.type !== "MultiPolygon") {
      throw new SourceError(file, `municipality ${iso} is a ${g.type}, not a polygon`);
    }
    if (typeof g.properties.name !== "string") throw new SourceError(file, `municipality ${iso} has no "name"`);
    const rings = g.type === "Polygon" ? g.arcs : g.arcs?.flat();
    const ok = Array.isArray(rings) && rings.length > 0 && rings.every((r) => Array.isArray(r) && r.length > 0
      && r.every((a) => Number.isInteger(a) && (a < 0 ? ~a : a) < topo.arcs.length));
    if (!ok) throw new SourceError(file, `municipality ${iso} refers to arcs the topology does not hold`);
  });
  return topo;
}

function readLocalities(srcDir) {
  const file = sourcePath(srcDir, FILES.localities);
  const rows = readTable(file, {
    columns: ["zipcode", "place", "province", "province_code", "community", "community_code", "latitude", "longitude"],
  });
  rows.forEach((r, i) => {
    const line = i + 2;
    if (!isCode(r.zipcode)) throw new SourceError(file, `line ${line} has no four-digit zipcode`);
    if (!/^\d{3,5}$/.test(r.community_code)) throw new SourceError(file, `line ${line} has no community_code`);
    if (!isNumber(r.latitude) || !isNumber(r.longitude)) throw new SourceError(file, `line ${line} has no coordinates`);
  });
  if (!rows.length) throw new SourceError(file, "holds no rows");
  return rows.map((r) => ({
    code: r.zipcode,
    place: r.place,
    province: r.province,
    provinceCode: r.province_code,
    community: r.community,
    communityCode: r.community_code,
    lat: Number(r.latitude),
    lon: Number(r.longitude),
  }));
}

function readPoints(srcDir) {
  const file = sourcePath(srcDir, FILES.points);
  const rows = readTable(file, { columns: ["name", "other_names", "lat", "lon", "deprecated"] });
  rows.forEach((r, i) => {
    if (!isNumber(r.lat) || !isNumber(r.lon)) throw new SourceError(file, `line ${i + 2} has no coordinates`);
  });
  if (!rows.length) throw new SourceError(file, "holds no rows");
  return rows.map((r) => ({
    names: [r.name, ...r.other_names.split("|")].filter((s) => s.trim() !== ""),
    lat: Number(r.lat),
    lon: Number(r.lon),
    deprecated: r.deprecated.trim() === "1",
  }));
}

export function readInputs(srcDir) {
  return {
    codes: readCodes(srcDir),
    topology: readMunicipalities(srcDir),
    localities: readLocalities(srcDir),
    points: readPoints(srcDir),
  };
}
