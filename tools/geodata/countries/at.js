// Austria: no open postal-code polygons exist, so the areas are constructed
// from the municipality outlines and the relation between codes, localities
// and municipalities (tools/geodata/countries/at/ holds the steps).
// Every step keeps the municipalities' topology: pieces are cut in one
// mapshaper dataset and merged per code along shared arcs, so neighbouring
// codes come out with identical borders.
import { readInputs, FILES } from "./at/inputs.js";
import { loadMunicipalities } from "./at/municipalities.js";
import { buildRelation } from "./at/relation.js";
import { indexPoints, placeLocalities } from "./at/points.js";
import { planMunicipalities } from "./at/plan.js";
import { voronoiCells } from "./at/cells.js";
import { cutByCells } from "./at/mosaic.js";
import { assignPieces, mergeByCode } from "./at/assign.js";
import { districtNames, districtOf } from "./at/districts.js";
import { describeCodes } from "./at/report.js";

export const letter = "A";
export const inputs = [FILES.codes, FILES.municipalities, FILES.localities, FILES.points];

// The airport code belongs to Vienna International Airport, which lies in
// Schwechat (Niederösterreich); GeoNames files it under a village nearby that
// another code shares, so it gets the airport's own point: the terminals,
// which lie in Schwechat also on the simplified outlines (the runways' east
// end reaches into Fischamend).
export const AIRPORT_CODE = "1300";
export const AIRPORT_POINT = [16.563, 48.12];

const FIRST_STATE = 16;

export async function load(srcDir, log = () => {}) {
  const t0 = Date.now();
  const src = readInputs(srcDir);
  const mun = loadMunicipalities(src.topology);
  const { localities, notes } = buildRelation(src.codes, src.localities, mun);

  const airportIn = mun.at(AIRPORT_POINT);
  const airport = airportIn && localities.some((l) => l.code === AIRPORT_CODE);
  const kept = airport ? localities.filter((l) => l.code !== AIRPORT_CODE) : localities;
  if (airport) kept.push({ code: AIRPORT_CODE, place: "Flughafen Wien", key: "flughafen wien", iso: airportIn.iso, point: AIRPORT_POINT });
  const pointCounts = placeLocalities(kept.filter((l) => !l.point), indexPoints(src.points), mun);
  const { plans, forcedCodes } = planMunicipalities(mun, kept, src.codes.map((c) => c.code), new Map(src.codes.map((c) => [c.code, c.ort])));

  const cells = [];
  for (const m of mun.list) {
    const plan = plans.get(m.iso);
    if (plan.kind !== "split") continue;
    for (const c of voronoiCells(m.polygons, plan.seeds, (p) => mun.contains(m, p))) cells.push({ ...c, iso: m.iso });
  }
  log(`AT: ${mun.list.length} municipalities, ${kept.length} localities, ${cells.length} split cells`);
  const topology = await cutByCells(src.topology, mun.geometries, cells);
  const { pieces, joined } = assignPieces(topology, mun.list, plans, cells);
  const { geometries, piecesByCode } = mergeByCode(topology, pieces);

  const names = districtNames(src.localities);
  const described = describeCodes(src.codes, piecesByCode, topology, mun, new Set(kept.map((l) => l.code)));
  const features = [];
  for (const c of src.codes) {
    const geometry = geometries.get(c.code);
    if (!geometry) continue;
    features.push({
      code: c.code,
      names: c.ort,
      state: FIRST_STATE + c.state,
      district: districtOf(described.get(c.code).areaByMunicipality, mun, names),
      geometry,
    });
  }
  const missingDistrict = features.filter((f) => !f.district);
  if (missingDistrict.length) throw new Error(`${FILES.localities}: no district name for ${missingDistrict.map((f) => f.code).join(", ")}`);

  const report = reportLines({ src, notes, pointCounts, forcedCodes, joined, described, features, plans, seconds: (Date.now() - t0) / 1000 });
  return { features, report };
}

function reportLines({ src, notes, pointCounts, forcedCodes, joined, described, features, plans, seconds }) {
  const kinds = { whole: 0, split: 0, city: 0, none: 0 };
  for (const p of plans.values()) kinds[p.kind]++;
  const methods = new Map();
  for (const d of described.values()) methods.set(d.method, (methods.get(d.method) ?? 0) + 1);
  const km2 = [...described.values()].reduce((s, d) => s + d.km2, 0);
  const lines = [
    `Austria: ${src.codes.length} addressable codes, ${features.length} with an area, ${km2.toFixed(1)} km² in all (${seconds.toFixed(1)} s)`,
    `Austria: areas by method: ${[...methods].map(([m, n]) => `${m} ${n}`).join(", ")}`,
    `Austria: municipalities: ${kinds.whole} whole to one code, ${kinds.split} split, ${kinds.city} Vienna districts, ${kinds.none} without a code of their own`,
    `Austria: locality points: ${pointCounts.named} by name inside, ${pointCounts.nearby} by name nearby, ${pointCounts.geonames} GeoNames, ${pointCounts.interior} interior point`,
    `Austria: GeoNames rows: ${notes.notAddressable} of non-addressable codes dropped, ${notes.reassigned} outdated municipality keys reassigned, ${notes.viennaForeign.length} left out across Vienna's border (${notes.viennaForeign.join("; ")})`,
    `Austria: codes GeoNames lacks, placed by their place name: ${notes.byMunicipalityName.join("; ") || "none"}`,
    `Austria: codes neither GeoNames nor a municipality name places: ${notes.noLocality.join("; ") || "none"}`,
    `Austria: GeoNames rows with an unknown municipality key outside every municipality, left out: ${notes.unplaced.join("; ") || "none"}`,
    `Austria: codes forced into a municipality so that they keep an area: ${forcedCodes.join("; ") || "none"}`,
    `Austria: ${joined} cut-off pieces joined to the neighbour with the longest common border`,
    "Austria: borders of split and city codes are approximate (placed by locality points); whole municipalities and Vienna's districts follow real borders",
  ];
  for (const c of src.codes) {
    const d = described.get(c.code);
    lines.push(`A${c.code} ${c.ort}: ${d.method}${d.detail ? ` (${d.detail})` : ""}`);
  }
  return lines;
}
