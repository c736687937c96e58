// Background layers and the city list.

import { check } from "../../../src/geo/codec.js";

const LAYERS = [
  ["aqua", "ring"],
  ["rivers", "line"],
  ["roadsP", "line"],
  ["roadsS", "line"],
];

export function checkLayers(raw, fault, figures) {
  figures.layers = {};
  for (const [name, kind] of LAYERS) {
    const list = raw[name];
    if (!Array.isArray(list)) {
      fault("layers", `${name} is not an array`);
      continue;
    }
    let points = 0;
    let chars = 0;
    list.forEach((text, i) => {
      const result = check(text, { kind });
      for (const f of result.faults) fault("layers", `${name} ${i}: ${f}`);
      if (result.points) points += result.points.length / 2;
      if (typeof text === "string") chars += text.length;
    });
    figures.layers[name] = { count: list.length, points, chars };
  }
}

export function checkCities(raw, fault, figures) {
  if (!Array.isArray(raw.cities)) {
    fault("cities", "cities is not an array");
    return;
  }
  let previous = Infinity;
  raw.cities.forEach((row, i) => {
    const ok =
      Array.isArray(row) && row.length === 4 && typeof row[0] === "string" &&
      row.slice(1).every(Number.isSafeInteger) && row[3] >= 0;
    if (!ok) {
      fault("cities", `row ${i} is not [text, integer, integer, integer ≥ 0]: ${JSON.stringify(row).slice(0, 80)}`);
      return;
    }
    if (row[3] > previous) fault("cities", `row ${i} "${row[0]}" has ${row[3]} inhabitants, more than the row before it`);
    previous = row[3];
  });
  figures.cities = { count: raw.cities.length, first: raw.cities.slice(0, 5).map((r) => r?.[0]) };
}
