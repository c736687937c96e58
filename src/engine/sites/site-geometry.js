// Where sites stand on the map plane and what their symbols and radius
// circles look like; DOM-free, so it runs under node:test as well.
//
// Symbols are drawn in screen pixels around (0, 0): the drawing scales
// each one by the view's map units per pixel, so a symbol keeps its size
// on the screen whatever the zoom. A group's size is the symbol's half
// width in pixels.
import { project } from "../../geo/codec.js";
import { toPostalKey } from "../state/keys.js";

// Mean earth radius in km: the sphere of the map plane's ground scale.
export const EARTH_RADIUS_KM = 6371;
// Corners of a radius circle: at 1,000 km the chord's sag stays under a
// map unit per 100 km.
const CIRCLE_STEPS = 96;

const r2 = (v) => Math.round(v * 100) / 100;
const pt = (x, y) => `${r2(x)} ${r2(y)}`;

function polygon(points) {
  return "M" + points.map(([x, y]) => pt(x, y)).join("L") + "Z";
}

function regular(n, radius, rotation = -Math.PI / 2, inner = null) {
  const out = [];
  const count = inner === null ? n : 2 * n;
  for (let i = 0; i < count; i++) {
    const a = rotation + (i * 2 * Math.PI) / count;
    const rr = inner !== null && i % 2 ? inner : radius;
    out.push([rr * Math.cos(a), rr * Math.sin(a)]);
  }
  return out;
}

function circlePath(r) {
  return `M${pt(-r, 0)}a${r2(r)} ${r2(r)} 0 1 0 ${r2(2 * r)} 0a${r2(r)} ${r2(r)} 0 1 0 ${r2(-2 * r)} 0Z`;
}

/**
 * Path data of a symbol of half width `size` pixels around (0, 0). The pin
 * stands on its tip, the others are centred; the pin's hole is cut out by
 * the even-odd fill.
 */
export function symbolPath(symbol, size) {
  const r = Math.max(0.5, Number(size) || 0);
  switch (symbol) {
    case "square": {
      const a = 0.88 * r;
      return polygon([[-a, -a], [a, -a], [a, a], [-a, a]]);
    }
    case "diamond":
      return polygon(regular(4, 1.2 * r));
    case "triangle":
      // Centred on its centroid, so it sits on the site like the others.
      return polygon(regular(3, 1.25 * r));
    case "star":
      return polygon(regular(5, 1.3 * r, -Math.PI / 2, 0.52 * r));
    case "cross": {
      const a = 1.05 * r, w = 0.36 * r;
      return polygon([
        [-w, -a], [w, -a], [w, -w], [a, -w], [a, w], [w, w], [w, a], [-w, a], [-w, w], [-a, w], [-a, -w], [-w, -w],
      ]);
    }
    case "pin": {
      const cy = -1.7 * r, sx = 0.87 * r, sy = -1.2 * r, hole = 0.38 * r;
      return `M0 0L${pt(-sx, sy)}A${r2(r)} ${r2(r)} 0 1 1 ${pt(sx, sy)}Z` + `M${pt(-hole, cy)}a${r2(hole)} ${r2(hole)} 0 1 0 ${r2(2 * hole)} 0a${r2(hole)} ${r2(hole)} 0 1 0 ${r2(-2 * hole)} 0Z`;
    }
    default:
      return circlePath(r);
  }
}

/** How far a symbol reaches to the right of its site, in pixels (labels start there). */
export function symbolReach(symbol, size) {
  const r = Number(size) || 0;
  return symbol === "star" ? 1.3 * r : symbol === "diamond" ? 1.2 * r : symbol === "triangle" ? 1.1 * r : symbol === "cross" ? 1.05 * r : r;
}

/**
 * The box a symbol covers around its site, [x0, y0, x1, y1] in pixels,
 * its white outline included: the pin rises above its tip, the others
 * are centred.
 */
export function symbolBox(symbol, size) {
  const r = Math.max(0.5, Number(size) || 0);
  const edge = 1;
  if (symbol === "pin") return [-r - edge, -2.7 * r - edge, r + edge, edge];
  const reach = symbol === "triangle" ? 1.25 * r : symbolReach(symbol, r);
  return [-reach - edge, -reach - edge, reach + edge, reach + edge];
}

/**
 * Where a site stands in map units: at its coordinates when it has them,
 * else at the label point of its postal code; null when neither is known.
 * @param {{plz: string, lon: number|null, lat: number|null}} site
 * @param {{index: Map<string, number>, labelX: ArrayLike<number>, labelY: ArrayLike<number>}} geo
 */
export function sitePoint(site, geo) {
  if (site.lon !== null && site.lat !== null) return project(site.lon, site.lat);
  return plzPoint(site.plz, geo);
}

/** The label point of a postal code as users write it ("10115", "A-1010"), or null. */
export function plzPoint(plz, geo) {
  const key = siteKey(plz, geo);
  if (!key) return null;
  const i = geo.index.get(key);
  return [geo.labelX[i], geo.labelY[i]];
}

/** The postal key of a site's postal code, or null. */
export function siteKey(plz, geo) {
  if (!plz) return null;
  const r = toPostalKey(plz, (k) => geo.index.has(k));
  return r.key ?? null;
}

/**
 * The point reached from (lon, lat) after `km` on the sphere in the
 * direction `bearing` (radians, clockwise from north); degrees.
 */
export function destination(lon, lat, bearing, km) {
  const d = km / EARTH_RADIUS_KM;
  const p1 = (lat * Math.PI) / 180, l1 = (lon * Math.PI) / 180;
  const p2 = Math.asin(Math.sin(p1) * Math.cos(d) + Math.cos(p1) * Math.sin(d) * Math.cos(bearing));
  const l2 = l1 + Math.atan2(Math.sin(bearing) * Math.sin(d) * Math.cos(p1), Math.cos(d) - Math.sin(p1) * Math.sin(p2));
  return [(l2 * 180) / Math.PI, (p2 * 180) / Math.PI];
}

/**
 * The circle of `km` on the ground around (lon, lat), as a polygon on the
 * map plane: Mercator stretches distances with the latitude, so a circle
 * of some hundred km is no circle on the plane (taller to the north).
 * @returns {{d: string, box: number[]}} path data and [x0, y0, x1, y1]
 */
export function radiusCircle(lon, lat, km) {
  const pts = [];
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (let i = 0; i < CIRCLE_STEPS; i++) {
    const [lo, la] = destination(lon, lat, (i * 2 * Math.PI) / CIRCLE_STEPS, km);
    const [x, y] = project(lo, la);
    pts.push(`${Math.round(x * 10) / 10} ${Math.round(y * 10) / 10}`);
    x0 = Math.min(x0, x);
    y0 = Math.min(y0, y);
    x1 = Math.max(x1, x);
    y1 = Math.max(y1, y);
  }
  return { d: "M" + pts.join("L") + "Z", box: [x0, y0, x1, y1] };
}

/**
 * The postal key of the postal-code unit under a map point, among the
 * countries switched on; null where none is. Units are filled even-odd
 * over all their rings (holes are not marked in the geodata).
 * @param {object} geo decoded geodata (geodata.js)
 * @param {number} x
 * @param {number} y
 * @param {(countryIndex: number) => boolean} shown
 */
export function plzAt(geo, x, y, shown) {
  const { bbox } = geo;
  for (let i = 0; i < geo.keys.length; i++) {
    if (x < bbox[4 * i] || x > bbox[4 * i + 2] || y < bbox[4 * i + 1] || y > bbox[4 * i + 3]) continue;
    if (!shown(geo.country[i])) continue;
    if (insidePlz(geo, i, x, y)) return geo.keys[i];
  }
  return null;
}

/** Whether the map point lies in the stored rings of postal-code unit i (even-odd). */
export function insidePlz(geo, i, x, y) {
  const { coords, ringStart, unitRingStart } = geo;
  let inside = false;
  for (let r = unitRingStart[i]; r < unitRingStart[i + 1]; r++) {
    const from = ringStart[r], to = ringStart[r + 1];
    for (let a = from, b = to - 1; a < to; b = a++) {
      const ax = coords[2 * a], ay = coords[2 * a + 1], bx = coords[2 * b], by = coords[2 * b + 1];
      if (ay > y !== by > y && x < ((bx - ax) * (y - ay)) / (by - ay) + ax) inside = !inside;
    }
  }
  return inside;
}
