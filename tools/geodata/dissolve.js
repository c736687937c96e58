// Dissolves a group of units into its outline the way the map does: edges
// that occur an even number of times are inner borders, the rest are walked
// into rings. Used to report the outline of each country: borders that are
// not shared vertex for vertex show up as extra (sliver) rings.
// Assumes: rings of whole map units, each implicitly closed.
const key = (p) => p[0] * 2097152 + p[1];

export function dissolve(ringLists) {
  const count = new Map();
  for (const rings of ringLists) {
    for (const ring of rings) {
      for (let i = 0; i < ring.length; i++) {
        const a = key(ring[i]), b = key(ring[(i + 1) % ring.length]);
        const e = a < b ? `${a},${b}` : `${b},${a}`;
        count.set(e, (count.get(e) ?? 0) + 1);
      }
    }
  }
  const adjacent = new Map();
  let edges = 0;
  for (const [e, n] of count) {
    if (n % 2 === 0) continue;
    edges++;
    const [a, b] = e.split(",").map(Number);
    for (const [p, q] of [[a, b], [b, a]]) {
      if (!adjacent.has(p)) adjacent.set(p, []);
      adjacent.get(p).push({ to: q, e });
    }
  }
  const walked = new Set();
  let rings = 0;
  for (const [start, list] of adjacent) {
    for (const first of list) {
      if (walked.has(first.e)) continue;
      rings++;
      let at = start, step = first;
      while (step && !walked.has(step.e)) {
        walked.add(step.e);
        at = step.to;
        step = adjacent.get(at).find((s) => !walked.has(s.e));
      }
    }
  }
  return { rings, edges };
}
