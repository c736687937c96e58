// Where a label stands and how it stays readable, DOM-free: the label point
// of a group of postal-code units is that of its largest unit; the contour
// around the text contrasts with the text's colour; site symbols become
// obstacles in screen pixels.

// The drawn area of every postal-code unit in square map units, from its
// rings (the stored area figures follow the carrier rule and are no
// measure of size).
export function ringAreas(geo) {
  const n = geo.unitRingStart.length - 1;
  const out = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    let sum = 0;
    for (let r = geo.unitRingStart[i]; r < geo.unitRingStart[i + 1]; r++) {
      const from = geo.ringStart[r], to = geo.ringStart[r + 1];
      let a = 0;
      for (let p = from, q = to - 1; p < to; q = p++) {
        a += geo.coords[2 * q] * geo.coords[2 * p + 1] - geo.coords[2 * p] * geo.coords[2 * q + 1];
      }
      sum += Math.abs(a) / 2;
    }
    out[i] = sum;
  }
  return out;
}

/** The member in members[from..to) with the largest area; the first of equals. */
export function largestMember(members, from, to, areas) {
  let best = members[from];
  for (let j = from + 1; j < to; j++) if (areas[members[j]] > areas[best]) best = members[j];
  return best;
}

// Light text gets a dark contour, dark text a light one.
export function haloFor(colour) {
  const n = parseInt(colour.slice(1), 16);
  const lum = 0.2126 * ((n >> 16) & 255) + 0.7152 * ((n >> 8) & 255) + 0.0722 * (n & 255);
  return lum > 140 ? "#0b1118" : "#ffffff";
}

/**
 * Site symbols as boxes in screen pixels of the view: each symbol's box
 * (pixels around its point) moved to where its point shows.
 * @param {{x: number, y: number, box: number[]}[]} symbols points in map units
 * @param {{x: number, y: number}} viewBox the view's corner in map units
 * @param {number} unitsPerPx
 */
export function symbolObstacles(symbols, viewBox, unitsPerPx) {
  return symbols.map(({ x, y, box: b }) => {
    const sx = (x - viewBox.x) / unitsPerPx, sy = (y - viewBox.y) / unitsPerPx;
    return [sx + b[0], sy + b[1], sx + b[2], sy + b[3]];
  });
}
