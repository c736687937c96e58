// For tests: the decoded geodata form (geodata.js) of units given as lists
// of rings of [x, y] points.
export function geoOf(units) {
  const coords = [], ringStart = [], unitRingStart = [];
  for (const rings of units) {
    unitRingStart.push(ringStart.length);
    for (const ring of rings) {
      ringStart.push(coords.length / 2);
      for (const [x, y] of ring) coords.push(x, y);
    }
  }
  unitRingStart.push(ringStart.length);
  ringStart.push(coords.length / 2);
  return { coords: Int32Array.from(coords), ringStart: Int32Array.from(ringStart), unitRingStart: Int32Array.from(unitRingStart) };
}
