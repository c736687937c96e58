// Detail that fits the zoom. Far out, most of a unit border's points lie
// within a fraction of a screen pixel of each other, and painting them
// costs far more than it shows. So once the view has settled the map paths
// take outlines simplified to a tolerance of a power of two in map units,
// at most half a screen pixel; each level's path data is made when first
// needed and kept, and the paths are written anew only when the level
// changes (zooming out by one level keeps the finer one). Close in (below one map unit of tolerance) the stored geometry
// is drawn unchanged.
//
// The simplification is per shared border run (simplify-runs.js), so
// neighbouring units keep exactly the same borders at every level. Fill
// tests never read the simplified paths: clicks are checked against the
// stored rings, and the paths' own fill test answers from the stored
// rings while a level is drawn; exports and printing draw the stored
// geometry.
import { createLevelCache, basePathsBy, outlineTextBy } from "../geometry/level-paths.js";
import { runWeights, keptVertices } from "../geometry/simplify-runs.js";
import { insidePlz } from "../sites/site-geometry.js";

/** The level of the stored geometry. */
export const FINEST = -1;
const MAX_LEVEL = 12;
// How long the view stays still before it counts as settled.
const SETTLE_MS = 160;

/** The coarsest level whose tolerance is at most half of `unitsPerPx`. */
export function levelFor(unitsPerPx) {
  const half = unitsPerPx / 2;
  if (!(half >= 1)) return FINEST;
  return Math.min(MAX_LEVEL, Math.floor(Math.log2(half)));
}

/**
 * The level to draw at `unitsPerPx` when `current` is drawn: never coarser
 * than levelFor allows; one level finer than it is kept (it only shows more
 * than needed), so that zooming back and forth does not rewrite the paths
 * at every step.
 */
export function nextLevel(current, unitsPerPx) {
  const want = levelFor(unitsPerPx);
  return want < current || want > current + 1 ? want : current;
}

/**
 * Outline path data of groups of postal-code units at a level.
 * @param geo decoded geodata; edgeIndex: edge-index.js; dissolver: outline.js
 */
export function createOutlineWriter(geo, edgeIndex, dissolver) {
  const { vx, vy, pointVertex } = edgeIndex;
  let weight = null;
  let kept = new Int32Array(1024);
  // Writes the kept vertices of ids[from..to) as one ring.
  const keptRing = (sink, ids, from, to, tolerance) => {
    const k = keptVertices(ids, from, to, weight, tolerance, kept);
    kept = k.out;
    sink.ringVertices(kept, 0, k.n, vx, vy);
  };

  /**
   * Writes the outline of the units members[from..to) into the sink;
   * gives the count of outline edges without a partner (bad data).
   */
  function write(sink, members, from, to, level = FINEST) {
    const tolerance = level === FINEST ? -1 : 2 ** level;
    if (level !== FINEST) weight ??= runWeights(edgeIndex, geo);
    if (to - from === 1) {
      // A unit of one postal-code area is its stored rings; the even-odd fill
      // is the same as that of its dissolved outline.
      const u = members[from];
      for (let r = geo.unitRingStart[u]; r < geo.unitRingStart[u + 1]; r++) {
        const rs = geo.ringStart[r], re = geo.ringStart[r + 1];
        if (level === FINEST) sink.ringFlat(geo.coords, rs, re);
        else keptRing(sink, pointVertex, rs, re, tolerance);
      }
      return 0;
    }
    const ring = level === FINEST
      ? (ids, s, e) => sink.ringVertices(ids, s, e, vx, vy)
      : (ids, s, e) => keptRing(sink, ids, s, e, tolerance);
    return dissolver.dissolve(members, from, to, ring).loose;
  }

  const text = (members, level) => outlineTextBy(write, members, level);
  // Per base map (the object of basemaps.js) and per territory shape (its
  // members array, kept while the territory is unchanged): level -> data.
  const ofBase = createLevelCache();
  const ofShape = createLevelCache();

  return {
    write,
    text,
    /** The path data of every unit of base map `b` at a level (not FINEST). */
    basePaths: (b, level) => ofBase(b, level, () => basePathsBy(write, b, level)),
    /** The path data of a territory shape with these members at a level (not FINEST). */
    shapePath: (members, level) => ofShape(members, level, () => text(members, level)),
  };
}

/**
 * Whether map point (x, y) lies in the stored rings of the postal-code
 * units `members` (their areas do not overlap: one even-odd fill).
 */
export function insideMembers(geo, members, from, to, x, y) {
  let inside = false;
  for (let j = from; j < to; j++) {
    const i = members[j];
    if (x < geo.bbox[4 * i] || x > geo.bbox[4 * i + 2] || y < geo.bbox[4 * i + 1] || y > geo.bbox[4 * i + 3]) continue;
    if (insidePlz(geo, i, x, y)) inside = !inside;
  }
  return inside;
}

/**
 * Follows the view and calls `apply(level)` when a settled view wants
 * another level than the one drawn; printing draws the stored geometry.
 * @param {{view, apply: (level: number) => void}} hooks
 */
export function createDetailSwitch({ view, apply }) {
  let level = FINEST;
  let timer = 0;
  let printing = false;
  const set = (next) => {
    if (next === level) return;
    level = next;
    apply(level);
  };
  const settle = () => {
    timer = 0;
    if (!printing) set(nextLevel(level, view.scale));
  };
  window.addEventListener("beforeprint", () => {
    printing = true;
    clearTimeout(timer);
    set(FINEST);
  });
  window.addEventListener("afterprint", () => {
    printing = false;
    settle();
  });
  return {
    /** The level drawn now. */
    get level() {
      return level;
    },
    /** The view moved: the level is chosen when it has been still a while. */
    viewChanged() {
      clearTimeout(timer);
      timer = setTimeout(settle, SETTLE_MS);
    },
    /** The level for the view as it is now, without waiting for it to settle. */
    settleNow() {
      clearTimeout(timer);
      settle();
    },
    /** Runs fn with the stored geometry drawn (exports), then goes back. */
    atFinest(fn) {
      const was = level;
      set(FINEST);
      try {
        return fn();
      } finally {
        set(was);
      }
    },
  };
}
