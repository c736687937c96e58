// Builds a topology (shared arcs) from projected features with mapshaper.
// Assumes: neighbours' common borders are identical coordinate sequences, so
// mapshaper's exact-match arc detection finds them; nothing is snapped here.
// Output arcs hold absolute planar coordinates (no quantisation), and each
// geometry carries the property `i`, the index of its feature.
import mapshaper from "mapshaper";

export async function buildTopology(geometries) {
  const fc = {
    type: "FeatureCollection",
    features: geometries.map((geometry, i) => ({ type: "Feature", properties: { i }, geometry })),
  };
  const out = await mapshaper.applyCommands(
    "-i units.json -o units.topojson format=topojson no-quantization",
    { "units.json": fc },
  );
  return JSON.parse(out["units.topojson"]);
}
