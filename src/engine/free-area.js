// The part of the map that the panels floating over it leave free: a fit
// (the overview, a selection, a territory, a search result) puts its box
// there, so that nothing it shows lies under a control. The panels are
// found by what they are, not by name: every shown element that lies over
// the map and takes pointer events, among the map's siblings and the
// positioned children of the body (a sidebar that floats over the map on a
// narrow window). Without any, the free area is the whole map.

// Room kept between a panel and the fitted drawing, in pixels.
const GAP_PX = 8;
// A free rectangle that would show the box at less than this share of the
// whole map's scale is no help: the fit then uses the whole map.
const MIN_SHARE = 0.25;

/**
 * The rectangle inside a `width` by `height` area, clear of every obstacle,
 * that shows a box of the aspect `boxW` / `boxH` largest.
 * @param {number} width, height the area in pixels
 * @param {{left:number, top:number, right:number, bottom:number}[]} obstacles in area pixels
 * @returns {{left:number, top:number, right:number, bottom:number}}
 */
export function largestFreeRect(width, height, obstacles, boxW, boxH) {
  const whole = { left: 0, top: 0, right: width, bottom: height };
  const inside = obstacles
    .map((o) => ({ left: Math.max(0, o.left), top: Math.max(0, o.top), right: Math.min(width, o.right), bottom: Math.min(height, o.bottom) }))
    .filter((o) => o.left < o.right && o.top < o.bottom);
  if (!inside.length) return whole;
  const shown = (r) => Math.min((r.right - r.left) / boxW, (r.bottom - r.top) / boxH);
  const lefts = [0, ...inside.map((o) => o.right)];
  const rights = [width, ...inside.map((o) => o.left)];
  const tops = [0, ...inside.map((o) => o.bottom)];
  const bottoms = [height, ...inside.map((o) => o.top)];
  const clear = (r) => inside.every((o) => o.right <= r.left || o.left >= r.right || o.bottom <= r.top || o.top >= r.bottom);
  const area = (r) => (r.right - r.left) * (r.bottom - r.top);
  // Of two rectangles that show the box alike, the larger leaves more room around it.
  let best = null, bestShown = 0;
  for (const left of lefts) for (const right of rights) {
    if (right <= left) continue;
    for (const top of tops) for (const bottom of bottoms) {
      if (bottom <= top) continue;
      const r = { left, top, right, bottom };
      const s = shown(r);
      const better = s > bestShown + 1e-9 || (s > bestShown - 1e-9 && best && area(r) > area(best));
      if (better && clear(r)) {
        best = r;
        bestShown = s;
      }
    }
  }
  return best && bestShown >= MIN_SHARE * shown(whole) ? best : whole;
}

function takesRoom(node) {
  if (!node.getClientRects().length) return false;
  const cs = getComputedStyle(node);
  return cs.visibility !== "hidden" && cs.pointerEvents !== "none" && Number(cs.opacity) > 0;
}

/** The boxes of the panels over the map, in the map's own pixels, widened by the gap. */
export function panelsOver(map) {
  const m = map.getBoundingClientRect();
  const candidates = [...(map.parentElement?.children ?? [])].filter((n) => n !== map);
  for (const n of document.body.children) {
    if (!n.contains(map) && getComputedStyle(n).position === "absolute") candidates.push(n);
  }
  const out = [];
  for (const n of candidates) {
    if (!takesRoom(n)) continue;
    const r = n.getBoundingClientRect();
    if (r.right <= m.left || r.left >= m.right || r.bottom <= m.top || r.top >= m.bottom) continue;
    out.push({ left: r.left - m.left - GAP_PX, top: r.top - m.top - GAP_PX, right: r.right - m.left + GAP_PX, bottom: r.bottom - m.top + GAP_PX });
  }
  return out;
}

/** The free area of the map for a box of `boxW` by `boxH` map units, in the map's pixels. */
export function freeAreaOf(map) {
  return (boxW, boxH) => {
    const m = map.getBoundingClientRect();
    return largestFreeRect(m.width, m.height, panelsOver(map), boxW, boxH);
  };
}
