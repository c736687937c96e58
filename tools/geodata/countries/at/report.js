// How each code's area was made, for the build report: from whole
// municipalities, by splitting one (approximate borders), inside one of the
// large cities (placed by locality points only), or as a district of Vienna.
import { feature } from "topojson-client";
import { polygonsAreaKm2 } from "./ground.js";
import { polygonsOf } from "./municipalities.js";
import { LARGE_CITIES } from "./plan.js";


// A code's part of a municipality counts as the whole municipality when it
// covers all but a sliver of it.
const WHOLE_SHARE = 0.999;

// localized: the codes that have at least one locality.
export function describeCodes(codes, piecesByCode, topology, mun, localized) {
  const out = new Map();
  for (const { code } of codes) {
    const list = piecesByCode.get(code) ?? [];
    const areaByMunicipality = new Map();
    let km2 = 0;
    for (const p of list) {
      const a = polygonsAreaKm2(polygonsOf(feature(topology, p.geometry).geometry));
      km2 += a;
      areaByMunicipality.set(p.m.iso, (areaByMunicipality.get(p.m.iso) ?? 0) + a);
    }
    let method;
    if (!list.length) method = "no area";
    else if (list.some((p) => p.plan.kind === "city")) method = "Vienna district";
    else if (list.some((p) => p.plan.kind === "split" && LARGE_CITIES.has(p.m.iso))) method = "city, split by locality points";
    else if (list.some((p) => p.plan.kind === "split")) method = "split";
    else method = areaByMunicipality.size === 1 ? "whole municipality" : "whole municipalities";
    const names = [...areaByMunicipality].map(([iso, a]) => {
      const m = mun.byIso.get(iso);
      return a >= m.areaKm2 * WHOLE_SHARE ? m.name : `${m.name} part`;
    });
    let detail;
    if (list.length) detail = `${names.join(", ")}; ${km2.toFixed(1)} km²`;
    else if (localized.has(code)) detail = "its localities' ground went to neighbouring codes";
    else detail = "no GeoNames locality and no municipality of that name";
    out.set(code, { method, km2, areaByMunicipality, detail });
  }
  return out;
}
