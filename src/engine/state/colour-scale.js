// The arithmetic of the colour modes, DOM-free: colours along a value
// gradient, class bounds and the class of a value, and random colourings.
//
// Gradients are mixed in OKLab: equal steps of the value give steps that
// look equal, and the middle of two colours does not turn grey or dark as
// it does in sRGB.

const HEX = /^#([0-9a-f]{6})$/i;

/** "#rrggbb" -> [r, g, b] in 0..255; null for anything else. */
export function parseHex(colour) {
  const m = HEX.exec(typeof colour === "string" ? colour.trim() : "");
  if (!m) return null;
  const n = parseInt(m[1], 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

const HEX_BYTE = Array.from({ length: 256 }, (_, i) => i.toString(16).padStart(2, "0"));
const byte = (v) => HEX_BYTE[v >= 255 ? 255 : v > 0 ? Math.round(v) : 0];
export function toHex([r, g, b]) {
  return "#" + byte(r) + byte(g) + byte(b);
}

const toLinear = (c) => {
  const v = c / 255;
  return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
};
const fromLinear = (v) => 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * Math.pow(v, 1 / 2.4) - 0.055);

/** sRGB bytes -> OKLab [L, a, b]. */
export function rgbToOklab([r, g, b]) {
  const lr = toLinear(r), lg = toLinear(g), lb = toLinear(b);
  const l = Math.cbrt(0.4122214708 * lr + 0.5363325363 * lg + 0.0514459929 * lb);
  const m = Math.cbrt(0.2119034982 * lr + 0.6806995451 * lg + 0.1073969566 * lb);
  const s = Math.cbrt(0.0883024619 * lr + 0.2817188376 * lg + 0.6299787005 * lb);
  return [
    0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s,
    1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s,
    0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s,
  ];
}

/** OKLab -> linear sRGB, unclamped (a colour outside the gamut leaves 0..1). */
function oklabToLinear([L, a, b]) {
  const l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s = (L - 0.0894841775 * a - 1.291485548 * b) ** 3;
  return [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ];
}

export function oklabToRgb(lab) {
  return oklabToLinear(lab).map(fromLinear);
}

/** The colour at t (0..1) between two "#rrggbb" colours, mixed in OKLab. */
export function mixColours(from, to, t) {
  const a = rgbToOklab(parseHex(from));
  const b = rgbToOklab(parseHex(to));
  const u = Math.max(0, Math.min(1, t));
  return toHex(oklabToRgb([0, 1, 2].map((i) => a[i] + (b[i] - a[i]) * u)));
}

/**
 * mixColours with both ends converted once: the fill of thousands of paths
 * along one gradient.
 */
export function gradientMixer(from, to) {
  const a = rgbToOklab(parseHex(from));
  const b = rgbToOklab(parseHex(to));
  const d = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
  return (t) => {
    const u = t < 0 ? 0 : t > 1 ? 1 : t;
    const L = a[0] + d[0] * u, A = a[1] + d[1] * u, B = a[2] + d[2] * u;
    const l = (L + 0.3963377774 * A + 0.2158037573 * B) ** 3;
    const m = (L - 0.1055613458 * A - 0.0638541728 * B) ** 3;
    const s = (L - 0.0894841775 * A - 1.291485548 * B) ** 3;
    return "#" +
      byte(fromLinear(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s)) +
      byte(fromLinear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s)) +
      byte(fromLinear(-0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s));
  };
}

/** Smallest and largest of the finite numbers, or null when there is none. */
export function valueRange(values) {
  let min = Infinity, max = -Infinity;
  for (const v of values) {
    if (typeof v !== "number" || !Number.isFinite(v)) continue;
    if (v < min) min = v;
    if (v > max) max = v;
  }
  return min <= max ? { min, max } : null;
}

/**
 * The two ends of the gradient: with `auto` both from the values present;
 * otherwise each set end as given and an unset one from the values.
 * @returns {{min: number, max: number} | null} null when an end is unknown
 */
export function gradientEnds(values, { min = null, max = null, auto = true } = {}) {
  const r = valueRange(values);
  const lo = auto || min === null ? r?.min : min;
  const hi = auto || max === null ? r?.max : max;
  if (lo === undefined || hi === undefined) return null;
  return { min: lo, max: hi };
}

/** Where a value lies between the ends, clamped to 0..1 (0.5 when the ends meet). */
export function gradientPosition(v, { min, max }) {
  if (max === min) return 0.5;
  return Math.max(0, Math.min(1, (v - min) / (max - min)));
}

/** n colours from `from` to `to`, both ends included (the class colours). */
export function classColours(from, to, n) {
  if (n <= 1) return [from];
  const out = [];
  for (let i = 0; i < n; i++) out.push(mixColours(from, to, i / (n - 1)));
  return out;
}

const finiteValues = (values) => values.filter((v) => typeof v === "number" && Number.isFinite(v));

/**
 * Upper bounds of n classes of equal width from the smallest to the
 * largest value; the last bound is the largest value. Null when there is
 * no value.
 */
export function equalBounds(values, n) {
  const r = valueRange(values);
  if (!r) return null;
  const spread = r.max - r.min;
  const out = [];
  for (let i = 1; i <= n; i++) out.push(i === n ? r.max : r.min + (spread * i) / n);
  return out;
}

/**
 * Upper bounds at the quantiles: bound i (from 1) is the value at rank
 * ceil(i·N/n) of the N sorted values, so class i holds about N/n values
 * ("up to and including" its bound). Null when there is no value.
 */
export function quantileBounds(values, n) {
  const sorted = finiteValues(values).sort((a, b) => a - b);
  if (!sorted.length) return null;
  const out = [];
  for (let i = 1; i <= n; i++) out.push(sorted[Math.max(0, Math.ceil((i * sorted.length) / n) - 1)]);
  return out;
}

/**
 * The class of a value: the first class whose set bound holds it (up to
 * and including); a value above every bound falls into the last class.
 * -1 when no bound of the first n-1 classes is set (the classes are not
 * defined yet) or the value is none.
 */
export function classOf(v, bounds) {
  if (typeof v !== "number" || !Number.isFinite(v)) return -1;
  const last = bounds.length - 1;
  let anySet = false;
  for (let i = 0; i < last; i++) {
    const b = bounds[i];
    if (b === null || b === undefined) continue;
    anySet = true;
    if (v <= b) return i;
  }
  if (!anySet && (bounds[last] === null || bounds[last] === undefined)) return -1;
  return last;
}

/** A seeded generator of numbers in [0, 1) (mulberry32), for repeatable tests. */
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// OKLCH -> sRGB inside the gamut: the chroma shrinks until it fits.
function lchColour(L, C, h) {
  for (let c = C; c >= 0; c -= 0.01) {
    const lin = oklabToLinear([L, c * Math.cos(h), c * Math.sin(h)]);
    if (lin.every((v) => v >= -1e-4 && v <= 1 + 1e-4)) return toHex(lin.map(fromLinear));
  }
  return toHex(oklabToRgb([L, 0, 0]));
}

/**
 * n colours that look distinct: hues a golden angle apart from a random
 * start, in three lightness steps, at a chroma that stays clear of grey.
 */
export function distinctColours(n, random = Math.random) {
  const start = random() * 2 * Math.PI;
  const golden = Math.PI * (3 - Math.sqrt(5));
  const light = [0.68, 0.56, 0.78];
  const out = [];
  for (let i = 0; i < n; i++) out.push(lchColour(light[i % 3], 0.14, start + i * golden));
  return out;
}

/**
 * Pairs of boxes that touch or overlap: the cheap stand-in for "shares a
 * border". `boxes` is flat [x0, y0, x1, y1, ...]; `neighbours[i]` lists
 * the other boxes that meet box i. A sweep along x: only boxes whose x
 * ranges meet are compared.
 */
export function boxNeighbours(boxes, count = boxes.length / 4) {
  const order = Array.from({ length: count }, (_, i) => i).sort((a, b) => boxes[4 * a] - boxes[4 * b]);
  const neighbours = Array.from({ length: count }, () => []);
  for (let p = 0; p < count; p++) {
    const i = order[p];
    const x1 = boxes[4 * i + 2], y0 = boxes[4 * i + 1], y1 = boxes[4 * i + 3];
    for (let q = p + 1; q < count; q++) {
      const j = order[q];
      if (boxes[4 * j] > x1) break;
      if (boxes[4 * j + 1] <= y1 && boxes[4 * j + 3] >= y0) {
        neighbours[i].push(j);
        neighbours[j].push(i);
      }
    }
  }
  return neighbours;
}

/**
 * Random colours for n items, where items listed as neighbours get
 * different colours as far as the palette allows: each item, in random
 * order, takes a random palette colour that none of its coloured
 * neighbours has; failing that, the one fewest of them have.
 * @returns {string[]} one "#rrggbb" per item
 */
export function randomColouring(n, neighbours, random = Math.random, paletteSize = 14) {
  const palette = distinctColours(Math.max(1, Math.min(paletteSize, n)), random);
  const chosen = new Int32Array(n).fill(-1);
  const order = Array.from({ length: n }, (_, i) => i);
  for (let i = n - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [order[i], order[j]] = [order[j], order[i]];
  }
  const used = new Int32Array(palette.length);
  for (const i of order) {
    used.fill(0);
    for (const j of neighbours[i] ?? []) if (chosen[j] >= 0) used[chosen[j]]++;
    let least = Infinity;
    for (const u of used) least = Math.min(least, u);
    const free = [];
    for (let c = 0; c < palette.length; c++) if (used[c] === least) free.push(c);
    chosen[i] = free[Math.floor(random() * free.length)];
  }
  return Array.from(chosen, (c) => palette[c]);
}
