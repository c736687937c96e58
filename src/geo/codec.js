// Geometry strings and the map plane: the one codec shared by the geodata
// build (node), its validator and the page's map engine (bundled into a
// classic script). It therefore uses nothing but the language itself.
//
// A geometry string is a run of integers, each sign-folded (0, -1, 1, -2, 2
// become 0, 1, 2, 3, 4) and written in 5-bit groups, lowest group first, one
// character per group, the character's value carrying +32 while more groups of
// the same integer follow. The integers pair up as (x, y): the first pair is
// absolute, every further pair the step from the point before. Rings close
// implicitly.

export const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789$_";

// The plane's constants are fixed for good: stored data, placed sites and
// every reader depend on them.
export const PLANE = Object.freeze({
  W: 80000,
  H: 102767,
  mx0: 0.10239385954528206,
  my1: 1.1560214281112609,
  mk: 404099.867013367,
});

// Character code -> alphabet value, -1 for anything outside the alphabet.
const VALUE = new Int8Array(128).fill(-1);
for (let i = 0; i < ALPHABET.length; i++) VALUE[ALPHABET.charCodeAt(i)] = i;

function valueAt(text, i) {
  const c = text.charCodeAt(i);
  return c < 128 ? VALUE[c] : -1;
}

const unfold = (f) => (f % 2 === 0 ? f / 2 : -(f + 1) / 2);

// Reads the integers of a text in one pass, without look-ahead. Throws on a
// character outside the alphabet and on a text that ends inside an integer;
// the engine only ever sees validated data, so a throw means a broken build.
export function decodeInts(text) {
  const out = [];
  let acc = 0;
  let mul = 1;
  for (let i = 0; i < text.length; i++) {
    const v = valueAt(text, i);
    if (v < 0) throw new SyntaxError(`geometry string: bad character at ${i}`);
    // Multiplying instead of shifting keeps values above 2^31 exact.
    acc += (v & 31) * mul;
    if (v >= 32) {
      mul *= 32;
    } else {
      out.push(unfold(acc));
      acc = 0;
      mul = 1;
    }
  }
  if (mul !== 1) throw new SyntaxError("geometry string: ends inside an integer");
  return out;
}

// Decodes into a flat Int32Array [x0, y0, x1, y1, ...] of absolute points:
// the compact form the engine builds its path data from.
export function decodeFlat(text) {
  // A text of n characters holds at most n integers.
  const buf = new Int32Array(text.length);
  return buf.slice(0, decodeFlatInto(text, buf, 0));
}

// The same, written into `out` from index `at` on (room for text.length
// integers is enough); gives the count of integers written. Lets a reader
// of many texts decode them all into one array without one array per text.
export function decodeFlatInto(text, out, at) {
  let n = 0;
  let acc = 0;
  let mul = 1;
  let px = 0;
  let py = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    const v = c < 128 ? VALUE[c] : -1;
    if (v < 0) throw new SyntaxError(`geometry string: bad character at ${i}`);
    acc += (v & 31) * mul;
    if (v >= 32) {
      mul *= 32;
      continue;
    }
    const d = acc % 2 === 0 ? acc / 2 : -(acc + 1) / 2;
    // Each value after the first pair is a step from the same axis of the
    // point before.
    if (n & 1) out[at + n] = py = n < 2 ? d : py + d;
    else out[at + n] = px = n < 2 ? d : px + d;
    n++;
    acc = 0;
    mul = 1;
  }
  if (mul !== 1) throw new SyntaxError("geometry string: ends inside an integer");
  if (n % 2 !== 0) throw new SyntaxError("geometry string: odd count of integers");
  return n;
}

// Decodes into [[x, y], ...].
export function decodePoints(text) {
  const flat = decodeFlat(text);
  const points = new Array(flat.length / 2);
  for (let i = 0; i < points.length; i++) points[i] = [flat[2 * i], flat[2 * i + 1]];
  return points;
}

export const decode = decodeFlat;

// Writes one integer with the fewest characters.
export function encodeInt(n) {
  if (!Number.isSafeInteger(n)) throw new RangeError(`geometry string: not an integer: ${n}`);
  let f = n >= 0 ? 2 * n : -2 * n - 1;
  let out = "";
  while (f >= 32) {
    out += ALPHABET[(f % 32) + 32];
    f = Math.floor(f / 32);
  }
  return out + ALPHABET[f];
}

// Encodes points given as [[x, y], ...] or flat [x0, y0, x1, y1, ...]
// (plain array or typed array). Points are written as given: leaving out a
// repeated point or a closing copy of the first point is the caller's job,
// and the validator's check() reports either.
export function encode(points) {
  const flat = points.length > 0 && typeof points[0] === "object" ? points.flat() : points;
  if (flat.length % 2 !== 0) throw new RangeError("geometry string: odd count of coordinates");
  let out = "";
  let px = 0;
  let py = 0;
  for (let i = 0; i < flat.length; i += 2) {
    const x = flat[i];
    const y = flat[i + 1];
    out += encodeInt(x - px) + encodeInt(y - py);
    px = x;
    py = y;
  }
  return out;
}

// The geodata build's name for the same operation.
export { encode as encodeRing };

// Strict reading for the validator: every fault of a text, as short English
// sentences, and the points when the text could be read at all.
// options.kind: "ring" (at least three distinct points, first point not
// repeated at the end) or "line" (at least two points); omitted: neither.
export function check(text, options = {}) {
  const faults = [];
  if (typeof text !== "string") return { faults: ["not a text"], points: null };
  const ints = [];
  let acc = 0;
  let mul = 1;
  let start = 0;
  let readable = true;
  for (let i = 0; i < text.length; i++) {
    const v = valueAt(text, i);
    if (v < 0) {
      faults.push(`character ${JSON.stringify(text[i])} at ${i} is outside the alphabet`);
      readable = false;
      break;
    }
    acc += (v & 31) * mul;
    if (v >= 32) {
      mul *= 32;
      continue;
    }
    // A last group of 0 after others ("gA" for 0) is a longer spelling of
    // the same integer: the stored form allows only the shortest.
    if (i > start && (v & 31) === 0) faults.push(`integer at ${start} is not written minimally`);
    const value = unfold(acc);
    // Points are held in 32-bit integers by every reader.
    if (Math.abs(value) > 0x3fffffff) faults.push(`integer at ${start} is out of range`);
    ints.push(value);
    acc = 0;
    mul = 1;
    start = i + 1;
  }
  if (readable && mul !== 1) {
    faults.push("text ends inside an integer");
    readable = false;
  }
  if (readable && ints.length % 2 !== 0) {
    faults.push(`odd count of integers (${ints.length})`);
    readable = false;
  }
  if (!readable) return { faults, points: null };

  // Summed as plain numbers first: small differences can still carry a point
  // past what an Int32Array holds, and there it would wrap without a word.
  const sums = new Float64Array(ints.length);
  for (let i = 0; i < ints.length; i++) sums[i] = i < 2 ? ints[i] : sums[i - 2] + ints[i];
  const far = sums.findIndex((c, i) => Math.abs(c) > 0x3fffffff && Math.abs(ints[i]) <= 0x3fffffff);
  if (far >= 0) faults.push(`point ${far >> 1} lies out of range`);
  const points = Int32Array.from(sums);
  const count = points.length / 2;
  for (let k = 1; k < count; k++) {
    if (ints[2 * k] === 0 && ints[2 * k + 1] === 0) faults.push(`point ${k} repeats the point before it`);
  }
  if (options.kind === "ring") {
    if (count > 1 && points[0] === points[2 * count - 2] && points[1] === points[2 * count - 1]) {
      faults.push("first point is repeated at the end");
    }
    const distinct = new Set();
    for (let k = 0; k < count && distinct.size < 3; k++) distinct.add(`${points[2 * k]},${points[2 * k + 1]}`);
    if (distinct.size < 3) faults.push(`ring has ${distinct.size} distinct points, needs 3`);
  } else if (options.kind === "line" && count < 2) {
    faults.push(`line has ${count} points, needs 2`);
  }
  return { faults, points };
}

const RAD = Math.PI / 180;

// Longitude/latitude in degrees -> map units (floats; callers round).
export function project(lon, lat) {
  return [
    (lon * RAD - PLANE.mx0) * PLANE.mk,
    (PLANE.my1 - Math.log(Math.tan(Math.PI / 4 + (lat * RAD) / 2))) * PLANE.mk,
  ];
}

// Map units -> longitude/latitude in degrees. Points off the plane are
// valid input: nothing is clamped.
export function unproject(x, y) {
  return [
    (PLANE.mx0 + x / PLANE.mk) / RAD,
    (2 * Math.atan(Math.exp(PLANE.my1 - y / PLANE.mk)) - Math.PI / 2) / RAD,
  ];
}
