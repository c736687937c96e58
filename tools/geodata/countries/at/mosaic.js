// Cuts the municipalities by the split cells in one mapshaper dataset, so
// that every resulting piece is built from one shared set of arcs: pieces on
// either side of a border use the same arc, and the original municipality
// borders survive (only cut where a cell edge crosses them).
// Returns the pieces' topology (no quantisation) and, per piece, the indices
// of the source features covering it: municipalities first, then cells.
import mapshaper from "mapshaper";

export async function cutByCells(topology, municipalityGeometries, cells) {
  const municipalities = {
    ...topology,
    objects: {
      gemeinden: {
        type: "GeometryCollection",
        geometries: municipalityGeometries.map((g, i) => ({ ...g, properties: { src: i } })),
      },
    },
  };
  const cellLayer = {
    type: "FeatureCollection",
    features: cells.map((c, i) => ({
      type: "Feature",
      properties: { src: municipalityGeometries.length + i },
      geometry: { type: "Polygon", coordinates: [c.polygon] },
    })),
  };
  const out = await mapshaper.applyCommands(
    "-i municipalities.json cells.json combine-files -merge-layers force name=pieces " +
      "-mosaic calc='src = collect(src)' -o pieces.json format=topojson no-quantization",
    { "municipalities.json": JSON.stringify(municipalities), "cells.json": JSON.stringify(cellLayer) },
  );
  return JSON.parse(out["pieces.json"]);
}
