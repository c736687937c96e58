// Finds the feature whose polygon contains a point, through a grid of
// bounding boxes. Works on plain [x, y] coordinates (lon/lat or map units).
// Assumes: GeoJSON Polygon / MultiPolygon geometries, filled even-odd.
import { pointInRing } from "./measure.js";

function polygonsOf(geometry) {
  return geometry.type === "Polygon" ? [geometry.coordinates] : geometry.coordinates;
}

export function makePointIndex(features, cell = 0.05) {
  const grid = new Map();
  const items = features.map((f, i) => {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    const rings = polygonsOf(f.geometry).flat();
    for (const r of rings) for (const [x, y] of r) {
      if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
    }
    for (let gx = Math.floor(x0 / cell); gx <= Math.floor(x1 / cell); gx++) {
      for (let gy = Math.floor(y0 / cell); gy <= Math.floor(y1 / cell); gy++) {
        const k = `${gx},${gy}`;
        if (!grid.has(k)) grid.set(k, []);
        grid.get(k).push(i);
      }
    }
    return { rings, box: [x0, y0, x1, y1] };
  });
  return function find(x, y) {
    for (const i of grid.get(`${Math.floor(x / cell)},${Math.floor(y / cell)}`) ?? []) {
      const { rings, box } = items[i];
      if (x < box[0] || x > box[2] || y < box[1] || y > box[3]) continue;
      let inside = false;
      for (const r of rings) if (pointInRing(x, y, r)) inside = !inside;
      if (inside) return i;
    }
    return -1;
  };
}
