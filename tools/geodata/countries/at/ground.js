// Distances on the ground between lon/lat positions, in metres. Within
// Austria a plane scaled by the cosine of the local latitude is accurate to
// well under one percent over the tens of kilometres used here.
const R = 6371000;
const RAD = Math.PI / 180;

export function metresPerDegree(lat) {
  return [R * RAD * Math.cos(lat * RAD), R * RAD];
}

export function distance([lon1, lat1], [lon2, lat2]) {
  const [kx, ky] = metresPerDegree((lat1 + lat2) / 2);
  return Math.hypot((lon2 - lon1) * kx, (lat2 - lat1) * ky);
}

// Nearest point to p on the outline of a GeoJSON (Multi)Polygon, with its
// distance in metres.
export function nearestOnOutline(p, polygons) {
  const [kx, ky] = metresPerDegree(p[1]);
  let best = { dist: Infinity, point: null };
  for (const poly of polygons) {
    for (const ring of poly) {
      for (let i = 1; i < ring.length; i++) {
        const ax = (ring[i - 1][0] - p[0]) * kx, ay = (ring[i - 1][1] - p[1]) * ky;
        const bx = (ring[i][0] - p[0]) * kx, by = (ring[i][1] - p[1]) * ky;
        const dx = bx - ax, dy = by - ay;
        const len2 = dx * dx + dy * dy;
        const t = len2 ? Math.max(0, Math.min(1, -(ax * dx + ay * dy) / len2)) : 0;
        const x = ax + t * dx, y = ay + t * dy;
        const d = Math.hypot(x, y);
        if (d < best.dist) best = { dist: d, point: [p[0] + x / kx, p[1] + y / ky] };
      }
    }
  }
  return best;
}

// Planar area of one ring in km² (closed GeoJSON ring).
export function ringAreaKm2(ring) {
  let lat = 0;
  for (const q of ring) lat += q[1];
  const [kx, ky] = metresPerDegree(lat / ring.length);
  let a = 0;
  for (let i = 1; i < ring.length; i++) a += ring[i - 1][0] * ring[i][1] - ring[i][0] * ring[i - 1][1];
  return Math.abs(a / 2) * kx * ky / 1e6;
}

// Area of a GeoJSON polygon list (outer ring minus holes) in km².
export function polygonsAreaKm2(polygons) {
  let km2 = 0;
  for (const poly of polygons) poly.forEach((ring, i) => { km2 += i === 0 ? ringAreaKm2(ring) : -ringAreaKm2(ring); });
  return km2;
}
