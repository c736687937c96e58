// The geodata layer: every geometry string of RAW is decoded once, at start,
// into a few flat typed arrays. Everything later (outlines, hit boxes, path
// data) reads these arrays and never touches the strings again.
import { decodeFlatInto } from "../../geo/codec.js";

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

  // One pass over the strings straight into one coordinate array: its
  // length bounds the count of integers (one character at least each), the
  // surplus is cut off at the end. Bounding boxes are taken while a ring's
  // points are still in the cache.
  let chars = 0;
  let ringCount = 0;
  for (let i = 0; i < n; i++) {
    const rings = raw.plz[keys[i]][6];
    ringCount += rings.length;
    for (let r = 0; r < rings.length; r++) chars += rings[r].length;
  }
  let coords = new Int32Array(chars);
  const ringStart = new Int32Array(ringCount + 1);
  let ints = 0;
  let ring = 0;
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
    unitRingStart[i] = ring;
    const from = ints;
    for (const text of e[6]) {
      ringStart[ring++] = ints / 2;
      ints += decodeFlatInto(text, coords, ints);
    }
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (let q = from; q < ints; q += 2) {
      const x = coords[q], y = coords[q + 1];
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    if (from === ints) x0 = x1 = labelX[i], y0 = y1 = labelY[i];
    bbox[4 * i] = x0;
    bbox[4 * i + 1] = y0;
    bbox[4 * i + 2] = x1;
    bbox[4 * i + 3] = y1;
  }
  unitRingStart[n] = ring;
  ringStart[ring] = ints / 2;
  coords = coords.slice(0, ints);

  const index = new Map();
  for (let i = 0; i < n; i++) index.set(keys[i], i);

  return {
    raw, keys, index, names, country, bl, lk, pop, area, labelX, labelY, bbox,
    unitRingStart, ringStart, coords,
  };
}

/** Decodes a list of geometry strings (a background layer) the same way. */
export function decodeLayer(strings) {
  let chars = 0;
  for (const text of strings) chars += text.length;
  const coords = new Int32Array(chars);
  const start = new Int32Array(strings.length + 1);
  let ints = 0;
  for (let i = 0; i < strings.length; i++) {
    start[i] = ints / 2;
    ints += decodeFlatInto(strings[i], coords, ints);
  }
  start[strings.length] = ints / 2;
  return { coords: coords.slice(0, ints), start, count: strings.length };
}
