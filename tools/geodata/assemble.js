// Puts the built units, layers and cities together into the stored form and
// gathers the figures of the report (units, rings, points, outline rings per
// country, size of the text).
// Assumes: units of each country carry code, names, state, district,
// inhabitants, area, label, rings (integer points) and size.
import { BL, buildDistricts } from "./tables.js";
import { encodePoints } from "./encode.js";
import { dissolve } from "./dissolve.js";
import { serialise } from "./write-raw.js";

const byCode = (a, b) => (a.code < b.code ? -1 : a.code > b.code ? 1 : 0);

export function assemble({ byCountry, layers, cities, order, report }) {
  const units = {};
  for (const letter of order) units[letter] = (byCountry[letter]?.units ?? []).slice().sort(byCode);
  const lk = buildDistricts(units);
  const figures = [];
  const plz = [];
  let allPoints = 0;
  for (const letter of ["A", "C", "D"]) {
    const list = units[letter];
    if (!list.length) continue;
    let rings = 0, points = 0;
    for (const u of list) {
      rings += u.rings.length;
      for (const r of u.rings) points += r.length;
      plz.push([letter + u.code, [u.names, u.state, u.districtIndex, u.inhabitants, u.area, u.label,
        u.rings.map(encodePoints), u.size]]);
    }
    allPoints += points;
    const outline = dissolve(list.map((u) => u.rings));
    const built = byCountry[letter];
    figures.push(`Country ${letter}: ${list.length} units, ${rings} rings, ${points} points`
      + ` (arc points ${built.arcPointsBefore} before simplifying, ${built.arcPointsAfter} after);`
      + ` outline ${outline.rings} rings; ${built.droppedRings} degenerate rings dropped`);
  }
  const layerPoints = Object.values(layers).reduce((n, l) => n + l.reduce((m, r) => m + r.length, 0), 0);
  const text = serialise({
    bl: BL, lk, plz,
    aqua: layers.aqua.map(encodePoints),
    rivers: layers.rivers.map(encodePoints),
    roadsP: layers.roadsP.map(encodePoints),
    roadsS: layers.roadsS.map(encodePoints),
    cities,
  }, report);
  figures.push(`Tables: ${BL.length} states, ${lk.length} districts`,
    `Points: ${allPoints} in units, ${layerPoints} in layers, ${allPoints + layerPoints} in all`,
    `Text: ${text.length} characters, ${Buffer.byteLength(text)} bytes`);
  return { text, figures };
}
