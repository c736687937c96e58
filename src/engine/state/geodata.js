// The geodata layer: every geometry string of RAW is decoded once, into a
// few flat typed arrays. Everything later (outlines, hit boxes, path
// data) reads these arrays and never touches the strings again.
import { decodeFlatInto } from "../../geo/codec.js";
import { createJob } from "../geometry/steps.js";

// Country letters in a fixed order; a unit's country is its index here.
export const COUNTRIES = ["D", "A", "C"];

/**
 * @param {object} raw the geodata object RAW
 * @param {{boxes?: Int32Array}} options boxes: the bounding boxes of the
 *   units (4 per unit, in key order) when known beforehand (the page build
 *   derives them); otherwise they come with the decoded rings
 * @returns the decoded geodata: per postal-code unit (index i in `keys`)
 *   country, state and district index, figures, label point, bounding box
 *   and its rings as ranges of one coordinate array. The rings (`coords`,
 *   `ringStart`, `unitRingStart`) are decoded when first read, or ahead of
 *   that a slice at a time through `geometrySteps` (geometry/steps.js).
 */
export function loadGeodata(raw, { boxes = null } = {}) {
  const keys = sortedKeys(raw.plz);
  const n = keys.length;
  const country = new Uint8Array(n);
  const bl = new Int32Array(n);
  const lk = new Int32Array(n);
  const pop = new Float64Array(n);
  const area = new Float64Array(n);
  const labelX = new Int32Array(n);
  const labelY = new Int32Array(n);
  const names = new Array(n);
  const index = new Map();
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
    index.set(keys[i], i);
  }
  // Boxes that do not fit these units are not used.
  const known = boxes?.length === 4 * n ? boxes : null;
  const geo = { raw, keys, index, names, country, bl, lk, pop, area, labelX, labelY };
  const members = ["unitRingStart", "ringStart", "coords", ...(known ? [] : ["bbox"])];
  // Once decoded, the members become plain values: readers in hot loops
  // then read a field, not a getter.
  const job = createJob(function* () {
    const rings = yield* geometrySteps(raw, geo, !known);
    for (const name of members) Object.defineProperty(geo, name, { value: rings[name], enumerable: true });
    return rings;
  });
  for (const name of members) Object.defineProperty(geo, name, { get: () => job.value()[name], enumerable: true, configurable: true });
  if (known) geo.bbox = known;
  /** The decoding as steps to run ahead (nothing once it is done). */
  geo.geometrySteps = job.steps;
  return geo;
}

// Sorting once gives every later listing a stable, readable order:
// Germany first, then Austria, then Switzerland with Liechtenstein.
function sortedKeys(plz) {
  // A last list for keys of no known country, which the reader refuses.
  const byCountry = [...COUNTRIES, ""].map(() => []);
  for (const k of Object.keys(plz)) {
    const c = COUNTRIES.indexOf(k[0]);
    byCountry[c < 0 ? COUNTRIES.length : c].push(k);
  }
  // Keys of one country letter are compared as plain texts.
  return byCountry.flatMap((list) => list.sort());
}

// One pass over the strings straight into one coordinate array: its length
// bounds the count of integers (one character at least each), the surplus
// is cut off at the end. Bounding boxes are taken while a ring's points are
// still in the cache.
function* geometrySteps(raw, { keys, labelX, labelY }, withBoxes) {
  const n = keys.length;
  const unitRingStart = new Int32Array(n + 1);
  const bbox = withBoxes ? new Int32Array(4 * n) : null;
  let chars = 0;
  let ringCount = 0;
  for (let i = 0; i < n; i++) {
    const rings = raw.plz[keys[i]][6];
    ringCount += rings.length;
    for (let r = 0; r < rings.length; r++) chars += rings[r].length;
  }
  yield;
  let coords = new Int32Array(chars);
  const ringStart = new Int32Array(ringCount + 1);
  let ints = 0;
  let ring = 0;
  for (let i = 0; i < n; i++) {
    unitRingStart[i] = ring;
    const from = ints;
    for (const text of raw.plz[keys[i]][6]) {
      ringStart[ring++] = ints / 2;
      ints += decodeFlatInto(text, coords, ints);
    }
    if (bbox) {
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
    if ((i & 255) === 255) yield;
  }
  unitRingStart[n] = ring;
  ringStart[ring] = ints / 2;
  coords = coords.slice(0, ints);
  return { unitRingStart, ringStart, coords, bbox };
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
