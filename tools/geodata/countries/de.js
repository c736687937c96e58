// Germany: the OSM-derived five-digit postal-code areas, their states and
// districts from the code-municipality list, and the municipalities' official
// inhabitants and areas from the Destatis Gemeindeverzeichnis.
// Assumes: plz-5stellig.topojson is a real (quantised) topology, object
// `data`, properties `plz` and `note` ("01067 Dresden"); its shared arcs give
// neighbours identical borders once dequantised. Codes and AGS in the list
// lost their leading zeros.
import { feature } from "topojson-client";
import { readTopology, readTable, sourcePath, SourceError } from "../source-files.js";
import { BL } from "../tables.js";
import { makePointIndex } from "../point-index.js";
import { roundHalfEven } from "../measure.js";

export const letter = "D";
export const inputs = [
  "de/plz-5stellig.topojson",
  "de/zuordnung_plz_ort_ags.csv",
  "de/gemeindeverzeichnis-2021.csv",
];

const pad = (s, n) => s.trim().padStart(n, "0");

// State and district of each code: a code that spans several districts takes
// the district (with its state) named by most of its rows; a tie goes to the
// district of the smallest municipality key (AGS) among the tied ones.
export function assignDistricts(rows, file) {
  const perCode = new Map();
  for (const r of rows) {
    const code = pad(r.plz, 5);
    const ags = pad(r.ags, 8);
    const district = r.landkreis.trim() || r.ort.trim();
    const state = BL.indexOf(r.bundesland.trim());
    if (state < 0 || state > 15) throw new SourceError(file, `unknown state "${r.bundesland}" for code ${code}`);
    const key = `${state}\t${district}`;
    if (!perCode.has(code)) perCode.set(code, new Map());
    const m = perCode.get(code);
    const c = m.get(key) ?? { state, district, n: 0, ags };
    c.n++;
    if (ags < c.ags) c.ags = ags;
    m.set(key, c);
  }
  const result = new Map();
  for (const [code, m] of perCode) {
    const best = [...m.values()].sort((a, b) => b.n - a.n || (a.ags < b.ags ? -1 : a.ags > b.ags ? 1 : 0))[0];
    result.set(code, { state: best.state, district: best.district, several: m.size > 1 });
  }
  return result;
}

// The carrier rule: every municipality's inhabitants and area stand on one
// unit only. That is the unit of its seat's postal code when the code-AGS
// list confirms the code reaches into the municipality; otherwise the unit
// holding its centre point; as a last resort the seat's unit even unconfirmed.
// municipalities: [{ ags, name, inhabitants, area, plz, lon, lat }]
export function assignCarriers(municipalities, codes, pairs, findUnitAt) {
  const carrier = new Map();
  const byRule = { seat: 0, centre: 0, seatUnconfirmed: 0 };
  const unmatched = [];
  for (const m of municipalities) {
    let code = null;
    if (m.plz && codes.has(m.plz) && pairs.has(`${m.plz}\t${m.ags}`)) { code = m.plz; byRule.seat++; }
    if (!code && Number.isFinite(m.lon) && Number.isFinite(m.lat)) {
      code = findUnitAt(m.lon, m.lat);
      if (code) byRule.centre++;
    }
    if (!code && m.plz && codes.has(m.plz)) { code = m.plz; byRule.seatUnconfirmed++; }
    if (!code) { unmatched.push(m); continue; }
    const c = carrier.get(code) ?? { inhabitants: 0, area100: 0 };
    c.inhabitants += m.inhabitants;
    c.area100 += m.area100;
    carrier.set(code, c);
  }
  return { carrier, byRule, unmatched };
}

function readMunicipalities(file) {
  const rows = readTable(file, { columns: ["satzart", "ars", "name", "flaeche_km2", "einwohner", "plz", "lon", "lat"] });
  const out = [];
  for (const r of rows) {
    if (r.satzart.trim() !== "60") continue;
    const ars = r.ars.trim();
    if (!/^\d{12}$/.test(ars)) throw new SourceError(file, `municipality "${r.name}" has the key "${ars}", expected 12 digits`);
    const inhabitants = Number(r.einwohner || 0);
    // Areas have two decimals: keep them in hundredths so sums stay exact.
    const area100 = Math.round(Number(r.flaeche_km2 || 0) * 100);
    if (!Number.isFinite(inhabitants) || !Number.isFinite(area100)) {
      throw new SourceError(file, `municipality ${ars} has non-numeric figures`);
    }
    out.push({
      ars,
      ags: ars.slice(0, 5) + ars.slice(9),
      name: r.name,
      inhabitants,
      area100,
      plz: r.plz.trim() ? pad(r.plz, 5) : "",
      lon: r.lon.trim() ? Number(r.lon) : NaN,
      lat: r.lat.trim() ? Number(r.lat) : NaN,
    });
  }
  if (!out.length) throw new SourceError(file, "holds no municipality rows (satzart 60)");
  return out;
}

export async function load(srcDir, log = () => {}) {
  const topoFile = sourcePath(srcDir, inputs[0]);
  const listFile = sourcePath(srcDir, inputs[1]);
  const gvFile = sourcePath(srcDir, inputs[2]);
  const topo = readTopology(topoFile, "data");
  const listRows = readTable(listFile, { columns: ["ags", "ort", "plz", "landkreis", "bundesland"] });
  const districts = assignDistricts(listRows, listFile);
  const pairs = new Set(listRows.map((r) => `${pad(r.plz, 5)}\t${pad(r.ags, 8)}`));
  const municipalities = readMunicipalities(gvFile);
  const report = [];

  const features = [];
  const seen = new Set();
  for (const g of topo.objects.data.geometries) {
    const code = String(g.properties?.plz ?? "");
    if (!/^\d{5}$/.test(code)) throw new SourceError(topoFile, `a geometry has the code "${code}", expected 5 digits`);
    if (seen.has(code)) throw new SourceError(topoFile, `code ${code} occurs twice`);
    seen.add(code);
    if (g.type !== "Polygon" && g.type !== "MultiPolygon") {
      throw new SourceError(topoFile, `code ${code} has geometry type ${g.type}`);
    }
    const note = String(g.properties.note ?? "");
    const names = note.startsWith(code) ? note.slice(code.length).replace(/^ /, "") : note;
    features.push({ code, names, geometry: feature(topo, g).geometry });
  }
  features.sort((a, b) => (a.code < b.code ? -1 : 1));

  const findAt = makePointIndex(features);
  const codes = new Set(features.map((f) => f.code));
  const unlisted = [];
  let several = 0;
  for (let i = 0; i < features.length; i++) {
    const f = features[i];
    const d = districts.get(f.code);
    if (d) { f.state = d.state; f.district = d.district; if (d.several) several++; continue; }
    unlisted.push(f.code);
  }

  const { carrier, byRule, unmatched } = assignCarriers(municipalities, codes, pairs, (lon, lat) => {
    const i = findAt(lon, lat);
    return i >= 0 ? features[i].code : null;
  });
  for (const f of features) {
    const c = carrier.get(f.code);
    f.inhabitants = c ? c.inhabitants : 0;
    // Half to even: a fixed half-up rule would add a bias over thousands of sums.
    f.area = c ? roundHalfEven(c.area100 / 10) / 10 : 0;
  }
  resolveUnlisted(features, unlisted, municipalities, findAt, report);

  const total = municipalities.reduce((s, m) => s + m.inhabitants, 0);
  const totalArea = municipalities.reduce((s, m) => s + m.area100, 0) / 100;
  const carried = features.reduce((s, f) => s + f.inhabitants, 0);
  const carriedArea = features.reduce((s, f) => s + f.area, 0);
  report.push(
    `Germany: ${features.length} codes; ${several} codes span several districts (district of most rows, ties: smallest AGS)`,
    `Germany carriers: ${carrier.size} units carry ${municipalities.length - unmatched.length} of ${municipalities.length} municipalities`
      + ` (seat code confirmed by the code list ${byRule.seat}, centre point ${byRule.centre}, seat code unconfirmed ${byRule.seatUnconfirmed})`,
    `Germany inhabitants: ${carried} on units of ${total} in the Gemeindeverzeichnis; area ${carriedArea.toFixed(1)} of ${totalArea.toFixed(1)} km²`,
    `Germany municipalities without a unit: ${unmatched.length ? unmatched.map((m) => `${m.ags} ${m.name}`).join("; ") : "none"}`,
  );
  log(`  de: ${features.length} codes, ${carrier.size} carriers, ${unmatched.length} municipalities without a unit`);
  return { features, report, facts: { unmatchedMunicipalities: unmatched.map((m) => m.ars) } };
}

// A code missing from the code-municipality list takes the state and district
// of a listed unit that touches the municipality centres lying inside it: the
// first such centre's seat code, failing that the next smaller listed code.
function resolveUnlisted(features, unlisted, municipalities, findAt, report) {
  if (!unlisted.length) return;
  const byCode = new Map(features.map((f) => [f.code, f]));
  const fixed = [];
  for (const code of unlisted) {
    const f = byCode.get(code);
    let donor = null;
    for (const m of municipalities) {
      if (!Number.isFinite(m.lon)) continue;
      const i = findAt(m.lon, m.lat);
      if (i >= 0 && features[i].code === code && m.plz && byCode.get(m.plz)?.district) { donor = byCode.get(m.plz); break; }
    }
    if (!donor) {
      const idx = features.indexOf(f);
      for (let k = idx - 1; k >= 0 && !donor; k--) if (features[k].district) donor = features[k];
      for (let k = idx + 1; k < features.length && !donor; k++) if (features[k].district) donor = features[k];
    }
    f.state = donor.state;
    f.district = donor.district;
    fixed.push(`${code}→${donor.code}`);
  }
  report.push(`Germany codes missing from the code list (district taken from): ${fixed.join(", ")}`);
}
