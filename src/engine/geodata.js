// The geodata layer: every geometry string of RAW is decoded once, at start,
// into a few flat typed arrays. Everything later (outlines, hit boxes, path
// data) reads these arrays and never touches the strings again.
import { decodeFlat } from "../geo/codec.js";

// Country letters in a fixed order; a unit's country is its index here.
export const COUNTRIES = ["D", "A", "C"];

/**
 * @param {object} raw the geodata object RAW
 * @returns the decoded geodata: per postal-code unit (index i in `keys`)
 *   country, state and district index, figures, label point, bounding box
 *   and its rings as ranges of one coordinate array.
 */
export function loadGeodata(raw) {
  const keys = Object.keys(raw.plz);
  // Sorting once gives every later listing a stable, readable order:
  // Germany first, then Austria, then Switzerland with Liechtenstein.
  const rank = (k) => COUNTRIES.indexOf(k[0]);
  keys.sort((a, b) => rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0));
  const n = keys.length;
  const country = new Uint8Array(n);
  const bl = new Int32Array(n);
  const lk = new Int32Array(n);
  const pop = new Float64Array(n);
  const area = new Float64Array(n);
  const labelX = new Int32Array(n);
  const labelY = new Int32Array(n);
  const bbox = new Int32Array(4 * n);
  const names = new Array(n);
  const unitRingStart = new Int32Array(n + 1);

  const decoded = [];
  let points = 0;
  for (let i = 0; i < n; i++) {
    const e = raw.plz[keys[i]];
    const c = COUNTRIES.indexOf(keys[i][0]);
    if (c < 0) throw new Error(`geodata: unknown country letter in ${keys[i]}`);
    country[i] = c;
    names[i] = e[0];
    bl[i] = e[1];
    lk[i] = e[2];
    pop[i] = e[3];
    area[i] = e[4];
    labelX[i] = e[5][0];
    labelY[i] = e[5][1];
    unitRingStart[i] = decoded.length;
    for (const s of e[6]) {
      const flat = decodeFlat(s);
      decoded.push(flat);
      points += flat.length / 2;
    }
  }
  unitRingStart[n] = decoded.length;

  // One coordinate array for all rings; ringStart in points.
  const coords = new Int32Array(2 * points);
  const ringStart = new Int32Array(decoded.length + 1);
  let p = 0;
  for (let r = 0; r < decoded.length; r++) {
    ringStart[r] = p;
    coords.set(decoded[r], 2 * p);
    p += decoded[r].length / 2;
  }
  ringStart[decoded.length] = p;

  for (let i = 0; i < n; i++) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    const from = ringStart[unitRingStart[i]];
    const to = ringStart[unitRingStart[i + 1]];
    for (let q = from; q < to; q++) {
      const x = coords[2 * q], y = coords[2 * q + 1];
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    if (from === to) x0 = x1 = labelX[i], y0 = y1 = labelY[i];
    bbox[4 * i] = x0;
    bbox[4 * i + 1] = y0;
    bbox[4 * i + 2] = x1;
    bbox[4 * i + 3] = y1;
  }

  const index = new Map();
  for (let i = 0; i < n; i++) index.set(keys[i], i);

  return {
    raw, keys, index, names, country, bl, lk, pop, area, labelX, labelY, bbox,
    unitRingStart, ringStart, coords,
  };
}

/** Decodes a list of geometry strings (a background layer) the same way. */
export function decodeLayer(strings) {
  const parts = strings.map((s) => decodeFlat(s));
  let total = 0;
  for (const f of parts) total += f.length;
  const coords = new Int32Array(total);
  const start = new Int32Array(parts.length + 1);
  let p = 0;
  for (let i = 0; i < parts.length; i++) {
    start[i] = p / 2;
    coords.set(parts[i], p);
    p += parts[i].length;
  }
  start[parts.length] = p / 2;
  return { coords, start, count: parts.length };
}
