// Background layers of Germany: water areas as rings (a lake's islands
// follow it as further rings; the layer is filled even-odd), rivers and roads
// as open lines. They are denser than the map needs, so they are simplified
// (each layer on its own, no topology with the units) and rounded.
// Assumes: gzip GeoJSON FeatureCollections with the fields F_CODE_DES (areas)
// and RTT_DESCRI (roads); Polygon/MultiPolygon or LineString/MultiLineString.
import mapshaper from "mapshaper";
import { readFeatureCollection, sourcePath, SourceError } from "./source-files.js";
import { projectGeometry } from "./projection.js";
import { cleanRing } from "./rings.js";

export const inputs = [
  "layers/diva_water_areas_deu.geojson.gz",
  "layers/diva_water_lines_deu.geojson.gz",
  "layers/diva_roads_deu.geojson.gz",
];

// Simplification tolerance in map units (about 10 m each).
export const INTERVALS = { aqua: 8, rivers: 8, roads: 8 };

function readLayer(file, types) {
  const fc = readFeatureCollection(file);
  for (const f of fc.features) {
    if (f.geometry && !types.includes(f.geometry.type)) {
      throw new SourceError(file, `holds a ${f.geometry.type}, expected ${types.join(" or ")}`);
    }
  }
  return fc.features.filter((f) => f.geometry);
}

async function simplify(features, interval) {
  const fc = {
    type: "FeatureCollection",
    features: features.map((f) => ({ type: "Feature", properties: f.properties, geometry: projectGeometry(f.geometry) })),
  };
  const out = await mapshaper.applyCommands(
    `-i layer.json -simplify dp interval=${interval} planar keep-shapes -o layer.json format=geojson`,
    { "layer.json": fc },
  );
  return JSON.parse(out["layer.json"]).features.filter((f) => f.geometry);
}

const rounded = (pts) => pts.map(([x, y]) => [Math.round(x), Math.round(y)]);

function linePoints(pts) {
  const out = [];
  for (const p of rounded(pts)) {
    const last = out[out.length - 1];
    if (!last || last[0] !== p[0] || last[1] !== p[1]) out.push(p);
  }
  return out.length >= 2 ? out : null;
}

function linesOf(features) {
  const lines = [];
  for (const f of features) {
    const parts = f.geometry.type === "LineString" ? [f.geometry.coordinates] : f.geometry.coordinates;
    for (const part of parts) {
      const line = linePoints(part);
      if (line) lines.push(line);
    }
  }
  return lines;
}

// Rings of each polygon in order: outer ring, then its holes (islands).
function ringsOf(features) {
  const rings = [];
  for (const f of features) {
    const polygons = f.geometry.type === "Polygon" ? [f.geometry.coordinates] : f.geometry.coordinates;
    for (const polygon of polygons) {
      for (const ring of polygon) {
        const r = cleanRing(rounded(ring));
        if (r) rings.push(r);
      }
    }
  }
  return rings;
}

export async function buildLayers(srcDir, log = () => {}) {
  const [areasFile, linesFile, roadsFile] = inputs.map((rel) => sourcePath(srcDir, rel));
  const areas = readLayer(areasFile, ["Polygon", "MultiPolygon"]);
  const rivers = readLayer(linesFile, ["LineString", "MultiLineString"]);
  const roads = readLayer(roadsFile, ["LineString", "MultiLineString"]);
  if (roads.length && !roads.some((f) => f.properties && "RTT_DESCRI" in f.properties)) {
    throw new SourceError(roadsFile, "lacks the field RTT_DESCRI");
  }
  const isPrimary = (f) => f.properties?.RTT_DESCRI === "Primary Route";
  const layers = {
    aqua: ringsOf(await simplify(areas, INTERVALS.aqua)),
    rivers: linesOf(await simplify(rivers, INTERVALS.rivers)),
    roadsP: linesOf(await simplify(roads.filter(isPrimary), INTERVALS.roads)),
    roadsS: linesOf(await simplify(roads.filter((f) => !isPrimary(f)), INTERVALS.roads)),
  };
  const report = Object.entries(layers).map(([name, list]) =>
    `Layer ${name}: ${list.length} ${name === "aqua" ? "rings" : "lines"}, ${list.reduce((n, l) => n + l.length, 0)} points`);
  log(`  layers: ${report.join("; ")}`);
  return { layers, report };
}
