// The relation code - locality - municipality, from the GeoNames rows.
// Assumes: GeoNames files Vienna's districts under the keys 901..923 and
// still carries some municipality keys from before the 2019/2020 mergers;
// its points are coarse (often outside their own municipality), so they
// decide a municipality only where the key itself is unknown.
import { nameKey, nameKeys } from "./names.js";
import { isViennaDistrict } from "./municipalities.js";

export const isViennaCode = (code) => /^1(0[1-9]|1\d|2[0-3])0$/.test(code);

// 901 .. 923 are Vienna's districts 90101 .. 92301.
function municipalityKey(communityCode) {
  return communityCode.length === 3 ? `${communityCode}01` : communityCode;
}

// codes: [{code, ort}], rows: GeoNames rows, mun: loadMunicipalities().
// Returns the localities [{code, place, key, iso, lon, lat}] and what was
// dropped or reassigned, for the report.
export function buildRelation(codes, rows, mun) {
  const wanted = new Set(codes.map((c) => c.code));
  const notes = { notAddressable: 0, reassigned: 0, unplaced: [], viennaForeign: [], byMunicipalityName: [], noLocality: [] };
  const seen = new Set();
  const localities = [];
  for (const r of rows) {
    if (!wanted.has(r.code)) { notes.notAddressable++; continue; }
    let iso = municipalityKey(r.communityCode);
    if (!mun.byIso.has(iso)) {
      const m = mun.at([r.lon, r.lat]);
      if (!m) { notes.unplaced.push(`${r.code} ${r.place}`); continue; }
      iso = m.iso;
      notes.reassigned++;
    }
    // Vienna's districts are exactly the areas of its codes 1010..1230: other
    // codes filed there and Vienna codes filed outside are left out.
    if (isViennaDistrict(iso) !== isViennaCode(r.code)) { notes.viennaForeign.push(`${r.code} ${r.place}`); continue; }
    const key = nameKey(r.place);
    const id = `${r.code}\t${iso}\t${key}`;
    if (seen.has(id)) continue;
    seen.add(id);
    localities.push({ code: r.code, place: r.place, key, iso, lon: r.lon, lat: r.lat });
  }

  // Codes GeoNames lacks take the municipality their place name names.
  const byName = new Map();
  for (const m of mun.list) for (const k of nameKeys(m.name)) {
    if (!byName.has(k)) byName.set(k, []);
    byName.get(k).push(m);
  }
  const known = new Set(localities.map((l) => l.code));
  for (const c of codes) {
    if (known.has(c.code)) continue;
    const keys = nameKeys(c.ort);
    const exact = keys.flatMap((k) => byName.get(k) ?? []);
    if (exact.length) {
      const m = exact[0];
      notes.byMunicipalityName.push(`${c.code} ${c.ort} -> whole ${m.iso} ${m.name}`);
      localities.push({ code: c.code, place: c.ort, key: keys[0], iso: m.iso, lon: m.interior[0], lat: m.interior[1], whole: true });
      continue;
    }
    // "Gutenberg" for the municipality "Gutenberg-Stenzengreith": the place is
    // one locality of a merged municipality, so it joins the split there.
    const part = mun.list.find((m) => nameKey(m.name).startsWith(`${keys[0]} `));
    if (part) {
      notes.byMunicipalityName.push(`${c.code} ${c.ort} -> locality in ${part.iso} ${part.name}`);
      localities.push({ code: c.code, place: c.ort, key: keys[0], iso: part.iso, lon: NaN, lat: NaN });
      continue;
    }
    notes.noLocality.push(`${c.code} ${c.ort}`);
  }
  return { localities, notes };
}
