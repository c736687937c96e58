// The map plane: spherical Mercator scaled to whole map units, origin at the
// north-west corner, y growing to the south. The constants are fixed for good:
// stored data, sites and every reader depend on them.
// Points a little outside the plane stay where they fall; nothing is clamped.
import { PLANE, project, unproject } from "../../src/geo/codec.js";

export const { W, H, mx0, my1, mk } = PLANE;
export { project as forward, unproject as inverse };

const RAD = Math.PI / 180;

// Ground length of one map unit at latitude lat (degrees), on a sphere of
// radius 6,371 km.
export function metresPerUnit(lat) {
  return (6371000 / mk) * Math.cos(lat * RAD);
}

// Applies forward() to every position of a GeoJSON Polygon, MultiPolygon,
// LineString or MultiLineString; returns a new geometry, input untouched.
export function projectGeometry(geometry) {
  const ring = (r) => r.map(([lon, lat]) => project(lon, lat));
  switch (geometry.type) {
    case "Polygon": return { type: "Polygon", coordinates: geometry.coordinates.map(ring) };
    case "MultiPolygon": return { type: "MultiPolygon", coordinates: geometry.coordinates.map((p) => p.map(ring)) };
    case "LineString": return { type: "LineString", coordinates: ring(geometry.coordinates) };
    case "MultiLineString": return { type: "MultiLineString", coordinates: geometry.coordinates.map(ring) };
    default: throw new Error(`cannot project geometry type ${geometry.type}`);
  }
}
