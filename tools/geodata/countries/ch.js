// Switzerland and Liechtenstein: the detailed swisstopo postal-code polygons
// (via Who's On First), made valid, with the codes they lack taken from the
// coarse but complete swisstopo TopoJSON and fitted into the gaps of the
// detailed set. Names and cantons come from the official locality directory.
// Assumes: the detailed set's neighbours share vertices but some geometries
// are invalid (self-touching rings, spikes); the coarse set differs from it by
// tens of metres, so its polygons are clipped by the detailed coverage and
// snapped to it in one cleaning pass, which makes borders shared exactly.
import mapshaper from "mapshaper";
import { feature } from "topojson-client";
import { readFeatureCollection, readTopology, readTable, sourcePath, SourceError } from "../source-files.js";

export const letter = "C";
export const inputs = [
  "ch/wof-postalcode-ch.geojson.gz",
  "ch/ch-plz.topojson",
  "ch/AMTOVZ_CSV_WGS84.csv",
];

// The detailed set is far finer than the map needs; its units are small, so
// they can spend more points than the common default allows (0.5 to 25 map
// units, a 350th of a unit's width).
export const simplifyTolerance = (area) => Math.min(25, Math.max(0.5, Math.sqrt(area) / 350));

const CANTONS = ["VD", "FR", "GE", "BE", "VS", "NE", "JU", "SO", "BS", "BL", "AG", "LU", "ZH", "ZG", "OW", "NW",
  "UR", "SZ", "TI", "GR", "SG", "SH", "TG", "GL", "AR", "AI"];
const FIRST_CANTON = 25;
const LIECHTENSTEIN = 51;

// One locality per code: the row with additional digit 00 names it and gives
// its canton (for codes in several cantons that is the main locality's).
// Liechtenstein rows have no canton and municipality numbers 7001 to 7011.
export function readDirectory(file) {
  const rows = readTable(file, { sep: ";", columns: ["Ortschaftsname", "PLZ", "Zusatzziffer", "Kantonskürzel", "BFS-Nr"] });
  const byCode = new Map();
  for (const r of rows) {
    const code = r.PLZ.trim();
    if (!/^\d{4}$/.test(code)) throw new SourceError(file, `a row has the code "${r.PLZ}", expected 4 digits`);
    const extra = Number(r.Zusatzziffer);
    const prev = byCode.get(code);
    if (prev && prev.extra <= extra) continue;
    const canton = r["Kantonskürzel"].trim();
    const bfs = Number(r["BFS-Nr"]);
    let state;
    if (!canton && bfs >= 7001 && bfs <= 7011) state = LIECHTENSTEIN;
    else if (CANTONS.includes(canton)) state = FIRST_CANTON + CANTONS.indexOf(canton);
    else throw new SourceError(file, `code ${code} has the unknown canton "${canton}"`);
    byCode.set(code, { code, names: r.Ortschaftsname.trim(), state, extra });
  }
  return byCode;
}

// Enclosed gaps smaller than this are filled (about 0.2 km²).
const GAP_FILL_AREA = "200000m2";

function polygonRings(geometry) {
  return geometry.type === "Polygon" ? geometry.coordinates : geometry.coordinates.flat();
}

// An obsolete code's area goes to the current code it shares the longest
// border with, so no hole opens where the land now belongs to another code.
// Borders are matched edge by edge: after cleaning, neighbours share vertices.
export function mergeObsolete(features, directory) {
  const edgeOwners = new Map();
  const edgeKey = (a, b) => { const p = `${a[0]},${a[1]}`, q = `${b[0]},${b[1]}`; return p < q ? `${p}|${q}` : `${q}|${p}`; };
  features.forEach((f, i) => {
    for (const ring of polygonRings(f.geometry)) {
      for (let k = 1; k < ring.length; k++) {
        const e = edgeKey(ring[k - 1], ring[k]);
        if (!edgeOwners.has(e)) edgeOwners.set(e, []);
        edgeOwners.get(e).push(i);
      }
    }
  });
  const joined = [];
  for (const f of features) {
    const code = String(f.properties.plz);
    if (directory.has(code)) continue;
    const shared = new Map();
    for (const ring of polygonRings(f.geometry)) {
      for (let k = 1; k < ring.length; k++) {
        const len = Math.hypot(ring[k][0] - ring[k - 1][0], ring[k][1] - ring[k - 1][1]);
        for (const j of edgeOwners.get(edgeKey(ring[k - 1], ring[k]))) {
          const other = String(features[j].properties.plz);
          if (directory.has(other)) shared.set(other, (shared.get(other) ?? 0) + len);
        }
      }
    }
    const best = [...shared].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))[0];
    if (best) { f.properties.plz = best[0]; joined.push(`${code}→${best[0]}`); }
  }
  return { features: features.filter((f) => directory.has(String(f.properties.plz))), joined: joined.sort() };
}

function asFeature(code, geometry) {
  return { type: "Feature", properties: { plz: code }, geometry };
}

export async function load(srcDir, log = () => {}) {
  const detailFile = sourcePath(srcDir, inputs[0]);
  const coarseFile = sourcePath(srcDir, inputs[1]);
  const dirFile = sourcePath(srcDir, inputs[2]);
  const directory = readDirectory(dirFile);
  const detail = readFeatureCollection(detailFile);
  const coarse = readTopology(coarseFile, "plz");
  const report = [];

  const dropped = new Set();
  const detailed = [];
  const obsolete = [];
  for (const f of detail.features) {
    const code = String(f.properties?.plz ?? "");
    if (!/^\d{4}$/.test(code)) throw new SourceError(detailFile, `a feature has the code "${code}", expected 4 digits`);
    if (!f.geometry) continue;
    if (!directory.has(code)) { dropped.add(code); obsolete.push(asFeature(code, f.geometry)); continue; }
    detailed.push(asFeature(code, f.geometry));
  }
  const inDetail = new Set(detailed.map((f) => f.properties.plz));

  const fill = [];
  const coarseCodes = new Set();
  for (const g of coarse.objects.plz.geometries) {
    const code = String(g.id ?? "").padStart(4, "0");
    coarseCodes.add(code);
    if (!directory.has(code)) { dropped.add(code); continue; }
    if (inDetail.has(code) || !g.type) continue;
    fill.push(asFeature(code, feature(coarse, g).geometry));
  }

  // Detailed features first, then the coarse fills, then the areas of
  // obsolete codes: under overlap-rule=min-id an overlap goes to the earlier
  // layer, so a fill keeps only the gap it belongs in. Enclosed gaps below
  // the fill area (slivers between the two sets, a few in the detailed set
  // itself) are closed; the lakes left open are far larger.
  const t0 = Date.now();
  const out = await mapshaper.applyCommands(
    [
      "-i detail.json",
      "-clean",
      "-i fill.json",
      "-dissolve plz",
      "-i old.json",
      "-merge-layers target=detail,fill,old force name=ch",
      `-clean overlap-rule=min-id gap-fill-area=${GAP_FILL_AREA} snap-interval=0.00002`,
      "-dissolve plz",
      "-o ch.json format=geojson",
    ].join(" "),
    {
      "detail.json": { type: "FeatureCollection", features: detailed },
      "fill.json": { type: "FeatureCollection", features: fill },
      "old.json": { type: "FeatureCollection", features: obsolete },
    },
  );
  const merged = mergeObsolete(JSON.parse(out["ch.json"]).features.filter((f) => f.geometry), directory);
  const out2 = await mapshaper.applyCommands("-i ch.json -dissolve plz -o ch.json format=geojson",
    { "ch.json": { type: "FeatureCollection", features: merged.features } });
  const cleaned = JSON.parse(out2["ch.json"]).features.filter((f) => f.geometry);
  log(`  ch: cleaned ${detailed.length} detailed + ${fill.length} coarse polygons in ${Date.now() - t0} ms`);
  report.push(`Switzerland/Liechtenstein obsolete codes whose area joined a neighbour: ${merged.joined.join(", ") || "none"}`);

  const features = [];
  const byCode = new Map(cleaned.map((f) => [String(f.properties.plz), f.geometry]));
  const noArea = [];
  for (const entry of [...directory.values()].sort((a, b) => (a.code < b.code ? -1 : 1))) {
    const geometry = byCode.get(entry.code);
    if (!geometry) {
      const reason = inDetail.has(entry.code) ? "its detailed polygons have no area left after cleaning"
        : coarseCodes.has(entry.code) ? "not in the detailed set, and its coarse polygons enclose no area"
          : "in neither polygon set";
      noArea.push(`${entry.code} ${entry.names} (${reason})`);
      continue;
    }
    features.push({ code: entry.code, names: entry.names, state: entry.state, district: "", geometry });
  }
  const filled = [...new Set(fill.map((f) => f.properties.plz))].filter((c) => byCode.has(c)).sort();
  report.push(
    `Switzerland/Liechtenstein: ${features.length} codes of ${directory.size} in the locality directory`,
    `Switzerland/Liechtenstein codes filled from the coarse set: ${filled.join(", ") || "none"}`,
    `Switzerland/Liechtenstein codes without area: ${noArea.join("; ") || "none"}`,
    `Switzerland/Liechtenstein codes dropped (not in the locality directory): ${[...dropped].sort().join(", ") || "none"}`,
  );
  return { features, report };
}
