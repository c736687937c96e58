// A point for each locality, inside its own municipality. GeoNames points are
// coarse (whole cities share one), so Who's On First points found by name
// come first.
// Order: a name match inside the municipality; a name match within 3 km of
// it, pulled just inside; the GeoNames point if it lies inside; the
// municipality's interior point.
import { nameKeys } from "./names.js";
import { distance, nearestOnOutline } from "./ground.js";

export const NEAR_MATCH_METRES = 3000;

// Who's On First points by name key, current records before deprecated
// ones: a deprecated record was superseded, yet its point can still be the
// only one inside the municipality (Salzburg's centre is one).
export function indexPoints(points) {
  const byKey = new Map();
  for (const p of [...points.filter((q) => !q.deprecated), ...points.filter((q) => q.deprecated)]) {
    const at = [p.lon, p.lat];
    for (const name of p.names) for (const k of nameKeys(name)) {
      if (!byKey.has(k)) byKey.set(k, []);
      const list = byKey.get(k);
      if (!list.includes(at)) list.push(at);
    }
  }
  return byKey;
}

// Moves a point lying just outside m onto a spot a little inside it, along
// the way from the nearest outline point towards m's interior point.
export function pullInside(p, m, mun) {
  const { point: q } = nearestOnOutline(p, m.polygons);
  const c = m.interior;
  const len = distance(q, c);
  for (const step of [100, 200, 500, 1000]) {
    const t = Math.min(1, step / Math.max(len, 1));
    const r = [q[0] + (c[0] - q[0]) * t, q[1] + (c[1] - q[1]) * t];
    if (mun.contains(m, r)) return r;
  }
  return c;
}

// Sets point and pointSource on each locality.
export function placeLocalities(localities, byKey, mun) {
  const counts = { named: 0, nearby: 0, geonames: 0, interior: 0 };
  for (const l of localities) {
    const m = mun.byIso.get(l.iso);
    const candidates = nameKeys(l.place).flatMap((k) => byKey.get(k) ?? []);
    let point = candidates.find((p) => mun.contains(m, p)) ?? null;
    let source = "named";
    if (!point) {
      let best = null;
      for (const p of candidates) {
        const d = nearestOnOutline(p, m.polygons).dist;
        if (d <= NEAR_MATCH_METRES && (!best || d < best.d)) best = { p, d };
      }
      if (best) { point = pullInside(best.p, m, mun); source = "nearby"; }
    }
    if (!point && !l.whole && Number.isFinite(l.lon) && mun.contains(m, [l.lon, l.lat])) {
      point = [l.lon, l.lat];
      source = "geonames";
    }
    if (!point) { point = m.interior; source = "interior"; }
    l.point = point;
    l.pointSource = source;
    counts[source]++;
  }
  return counts;
}
