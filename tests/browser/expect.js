// Expectations computed from the geodata by code of the tests' own, apart
// from the engine's modules: grouping keys per base map, dissolved ring
// counts, sums and point-in-polygon tests.
import { decodePoints } from "../../src/geo/codec.js";

export const BASES = ["de", "bl", "lk", "gem", "plz1", "plz2", "plz3", "plz4", "plz5"];

// The field each base map groups by, besides the country letter.
const FIELD = {
  de: () => "",
  bl: (k, e) => "s" + e[1],
  lk: (k, e) => "d" + e[2],
  gem: (k, e) => "n" + e[0],
  plz1: (k) => k.slice(1, 2),
  plz2: (k) => k.slice(1, 3),
  plz3: (k) => k.slice(1, 4),
  plz4: (k) => k.slice(1, 5),
  plz5: (k) => k.slice(1),
};

/** Map of group id -> postal keys for a base map and the countries on. */
export function groups(raw, basis, on = "DAC") {
  const out = new Map();
  for (const [k, e] of Object.entries(raw.plz)) {
    if (!on.includes(k[0])) continue;
    const id = k[0] + "|" + FIELD[basis](k, e);
    if (!out.has(id)) out.set(id, []);
    out.get(id).push(k);
  }
  return out;
}

/**
 * Rings of the dissolved outline of some postal keys: edges counted by
 * their end points as text, the odd ones walked into closed trails, each
 * trail cut into simple cycles where it meets itself.
 */
export function dissolvedRingCount(raw, keys) {
  const count = new Map();
  for (const k of keys) {
    for (const s of raw.plz[k][6]) {
      const p = decodePoints(s);
      for (let i = 0; i < p.length; i++) {
        const a = p[i].join(","), b = p[(i + 1) % p.length].join(",");
        const id = a < b ? a + " " + b : b + " " + a;
        count.set(id, (count.get(id) || 0) + 1);
      }
    }
  }
  const at = new Map();
  const edges = [];
  for (const [id, n] of count) {
    if (n % 2 === 0) continue;
    const [a, b] = id.split(" ");
    const e = { a, b, used: false };
    edges.push(e);
    for (const v of [a, b]) {
      if (!at.has(v)) at.set(v, []);
      at.get(v).push(e);
    }
  }
  let rings = 0;
  for (const start of edges) {
    if (start.used) continue;
    // One closed trail from start.a.
    const trail = [start.a];
    let v = start.a;
    for (;;) {
      const e = at.get(v).find((x) => !x.used);
      if (!e) break;
      e.used = true;
      v = e.a === v ? e.b : e.a;
      trail.push(v);
      if (v === start.a && !at.get(v).some((x) => !x.used)) break;
    }
    // Cut into simple cycles: a stack of vertices, popped back to the
    // earlier visit whenever a vertex repeats.
    const stack = [];
    const pos = new Map();
    for (const w of trail) {
      if (pos.has(w)) {
        const p = pos.get(w);
        if (stack.length - p >= 3) rings++;
        for (const x of stack.splice(p + 1)) pos.delete(x);
      } else {
        pos.set(w, stack.length);
        stack.push(w);
      }
    }
  }
  return rings;
}

/** Even-odd count of ring crossings to the left of (x, y): inside all of `rings`. */
export function evenOdd(x, y, rings) {
  let inside = false;
  for (const ring of rings) {
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const [ax, ay] = ring[i], [bx, by] = ring[j];
      if ((ay > y) !== (by > y) && x < ax + ((bx - ax) * (y - ay)) / (by - ay)) inside = !inside;
    }
  }
  return inside;
}

/** Even-odd test of a point against all rings of one postal-code unit. */
export function insideUnit(raw, key, x, y) {
  return evenOdd(x, y, raw.plz[key][6].map(decodePoints));
}

/** {population, partial} of a set of postal keys. */
export function stats(raw, keys) {
  let population = 0;
  let partial = false;
  for (const k of keys) {
    population += raw.plz[k][3];
    if (k[0] !== "D") partial = true;
  }
  return { population, partial };
}

/** A small seeded random generator, so a failing sample can be replayed. */
export function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

/**
 * The label points of `probe` (postal key -> [x, y]) that the drawn path of
 * their unit does not fill, for the sampled unit keys; and how many were tested.
 */
export function fillMisses(page, sample, probe) {
  return page.evaluate(
    ([sample, probe]) => {
      const misses = [];
      let checked = 0;
      const svg = document.getElementById("map");
      for (const key of sample) {
        const path = svg.querySelector(`path[data-k="${CSS.escape(key)}"]`);
        for (const plz of zelvoStudioBridge.unitPlzs(key)) {
          const pt = probe[plz];
          if (!pt) continue;
          const p = svg.createSVGPoint();
          p.x = pt[0];
          p.y = pt[1];
          checked++;
          if (!path.isPointInFill(p)) misses.push(`${key}: ${plz} at ${pt}`);
        }
      }
      return { misses, checked };
    },
    [sample, probe],
  );
}
