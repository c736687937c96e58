// The lasso's geometry on local positions (CSS pixels from the map area's
// top-left corner): the kept points of a gesture, the outline's box and the
// even-odd test. Free of the DOM, so every rule can be tried on literals.

/** A new point closer than this to the last kept one adds nothing. */
export const MIN_STEP_PX = 5;

/**
 * Where a unit's box is tried, as fractions of its width and height from
 * its top-left corner: the centre first, then the four quarter points, so
 * a unit whose centre lies outside its own shape can still be caught.
 */
export const SAMPLES = [
  [0.5, 0.5],
  [0.25, 0.25],
  [0.75, 0.25],
  [0.25, 0.75],
  [0.75, 0.75],
];

/** The selection mode of a gesture: Alt wins over Shift. */
export function gestureMode(e) {
  if (e.altKey) return "remove";
  if (e.shiftKey) return "add";
  return "replace";
}

/** Whether a move to `p` adds a point after the last kept one. */
export function farEnough(points, p) {
  const last = points[points.length - 1];
  return !last || Math.hypot(p[0] - last[0], p[1] - last[1]) >= MIN_STEP_PX;
}

/** The polyline's `points` text: "x,y x,y …". */
export const pointsText = (points) => points.map(([x, y]) => `${x},${y}`).join(" ");

/** {left, top, right, bottom} spanned by the points. */
export function outlineBox(points) {
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (const [x, y] of points) {
    if (x < left) left = x;
    if (x > right) right = x;
    if (y < top) top = y;
    if (y > bottom) bottom = y;
  }
  return { left, top, right, bottom };
}

/** Whether two boxes overlap; boxes that only touch count as overlapping. */
export function boxesOverlap(a, b) {
  return !(a.right < b.left || a.left > b.right || a.bottom < b.top || a.top > b.bottom);
}

/**
 * Even-odd test of (x, y) against the outline closed from its last point
 * back to the first: an edge counts when exactly one of its ends lies
 * below y and x lies left of the edge's crossing at height y.
 */
export function insideOutline(x, y, points) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if (yi > y !== yj > y && x < xi + ((xj - xi) * (y - yi)) / (yj - yi)) inside = !inside;
  }
  return inside;
}
