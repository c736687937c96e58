// The district of each code: that of the municipality holding most of the
// code's area. District names come from GeoNames' "province" (without the
// prefix "Politischer Bezirk "), keyed by the first three digits of the
// municipality key; Vienna's districts are named from the municipality names
// "Wien-Innere Stadt" .. "Wien-Liesing" as "Wien  1., Innere Stadt" ..
// "Wien 23., Liesing" (the number right-aligned to two places).
import { isViennaDistrict } from "./municipalities.js";

export function viennaDistrictName(iso, municipalityName) {
  const n = Number(iso.slice(1, 3));
  const name = municipalityName.replace(/^Wien-/, "");
  return `Wien ${String(n).padStart(2, " ")}., ${name}`;
}

export function districtNames(rows) {
  const byKey = new Map();
  for (const r of rows) {
    if (!byKey.has(r.provinceCode)) byKey.set(r.provinceCode, r.province.replace(/^Politischer Bezirk\s+/, "").trim());
  }
  return byKey;
}

// areaByMunicipality: Map iso -> km² of the code there.
export function districtOf(areaByMunicipality, mun, names) {
  let best = null;
  for (const [iso, km2] of areaByMunicipality) {
    if (!best || km2 > best.km2 || (km2 === best.km2 && iso < best.iso)) best = { iso, km2 };
  }
  const m = mun.byIso.get(best.iso);
  if (isViennaDistrict(m.iso)) return viennaDistrictName(m.iso, m.name);
  return names.get(m.iso.slice(0, 3)) ?? null;
}
