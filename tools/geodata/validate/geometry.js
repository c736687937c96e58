// Plane geometry on decoded flat rings [x0, y0, x1, y1, ...] of whole map
// units. Twice a ring's area is a whole number well below 2^53 on this plane,
// so the shoelace sum is exact and a half is recognised exactly.

export function doubleArea(flat) {
  const n = flat.length;
  let sum = 0;
  for (let i = 0; i < n; i += 2) {
    const j = (i + 2) % n;
    sum += flat[i] * flat[j + 1] - flat[j] * flat[i + 1];
  }
  return sum;
}

// Rounds a value given as twice itself to the nearest integer, a half to the
// even neighbour.
export function halfOfRoundedEven(twice) {
  const whole = Math.floor(twice / 2);
  if (twice % 2 === 0) return twice / 2;
  return whole % 2 === 0 ? whole : whole + 1;
}

// The size a unit stores: its largest ring's absolute area, rounded.
export function unitSize(rings) {
  let largest = 0;
  for (const flat of rings) largest = Math.max(largest, Math.abs(doubleArea(flat)));
  return halfOfRoundedEven(largest);
}

export function pointInRing(x, y, flat) {
  let inside = false;
  const n = flat.length;
  for (let i = 0, j = n - 2; i < n; j = i, i += 2) {
    const xi = flat[i], yi = flat[i + 1], xj = flat[j], yj = flat[j + 1];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}
