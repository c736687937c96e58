// The municipalities as lon/lat polygons with what the construction asks of
// them: which one holds a point, how far a point lies from one, and a point
// well inside each.
// Assumes: the topology's object "gemeinden"; Vienna stands in it both whole
// (90001) and as its 23 districts, and only the districts are used, so the
// remaining municipalities tile the country without overlap.
import { feature } from "topojson-client";
import polylabel from "polylabel";
import { makePointIndex } from "../../point-index.js";
import { metresPerDegree, nearestOnOutline, polygonsAreaKm2 } from "./ground.js";

export const VIENNA_WHOLE = "90001";

export const polygonsOf = (g) => (g.type === "Polygon" ? [g.coordinates] : g.coordinates);

export function isViennaDistrict(iso) {
  return /^9(0[1-9]|1\d|2[0-3])01$/.test(iso);
}

// Pole of inaccessibility of the largest part, computed on a plane with
// ground proportions so that narrow east-west shapes are not favoured.
function interiorPoint(polygons) {
  let best = polygons[0];
  let bestArea = -1;
  for (const p of polygons) {
    const a = polygonsAreaKm2([p]);
    if (a > bestArea) { bestArea = a; best = p; }
  }
  const [kx, ky] = metresPerDegree(best[0][0][1]);
  const scaled = best.map((r) => r.map(([x, y]) => [x * kx, y * ky]));
  const [x, y] = polylabel(scaled, 10);
  return [x / kx, y / ky];
}

export function loadMunicipalities(topology) {
  const object = topology.objects.gemeinden;
  const geometries = object.geometries.filter((g) => g.properties.iso !== VIENNA_WHOLE);
  const list = geometries.map((g) => {
    const f = feature(topology, g);
    const polygons = polygonsOf(f.geometry);
    return {
      iso: g.properties.iso,
      name: g.properties.name,
      geometry: f.geometry,
      polygons,
      areaKm2: polygonsAreaKm2(polygons),
      interior: interiorPoint(polygons),
    };
  });
  const byIso = new Map(list.map((m) => [m.iso, m]));
  const find = makePointIndex(list.map((m) => ({ geometry: m.geometry })));
  return {
    list,
    byIso,
    geometries,
    // The municipality holding a lon/lat point, or null.
    at([lon, lat]) {
      const i = find(lon, lat);
      return i < 0 ? null : list[i];
    },
    contains(m, p) {
      return this.at(p) === m;
    },
    // Distance in metres from a point to a municipality (0 inside).
    distance(m, p) {
      return this.at(p) === m ? 0 : nearestOnOutline(p, m.polygons).dist;
    },
  };
}
