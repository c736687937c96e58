// Which drawn units a finished lasso holds: every `path` with a unit key
// inside the map, in document order, caught when one of its box's sample
// points lies both inside the outline and inside the path's own fill.
import { SAMPLES, outlineBox, boxesOverlap, insideOutline } from "./geometry.js";

// Whether the client point lies in the path's fill; a platform without the
// fill test (or a path without a screen transformation) counts it in.
function inFill(path, x, y, inverse) {
  if (!inverse || typeof path.isPointInFill !== "function") return true;
  return path.isPointInFill(new DOMPoint(x, y).matrixTransform(inverse));
}

function screenInverse(path) {
  try {
    return path.getScreenCTM?.()?.inverse() ?? null;
  } catch {
    return null; // a transformation without an inverse (an element of no size)
  }
}

/**
 * The unit keys of the paths in `map` that the outline `points` (local
 * positions relative to the client position `origin` = {left, top}) holds.
 */
export function keysInside(map, points, origin) {
  const local = outlineBox(points);
  const box = { left: local.left + origin.left, right: local.right + origin.left, top: local.top + origin.top, bottom: local.bottom + origin.top };
  const keys = [];
  for (const path of map.querySelectorAll("path[data-k]")) {
    const key = path.getAttribute("data-k");
    if (!key) continue;
    const r = path.getBoundingClientRect();
    if (!boxesOverlap(box, r)) continue;
    let inverse;
    for (const [fx, fy] of SAMPLES) {
      const x = r.left + fx * r.width, y = r.top + fy * r.height;
      if (!insideOutline(x - origin.left, y - origin.top, points)) continue;
      if (inverse === undefined) inverse = screenInverse(path);
      if (inFill(path, x, y, inverse)) {
        keys.push(key);
        break;
      }
    }
  }
  return keys;
}
