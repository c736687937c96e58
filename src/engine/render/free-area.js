// The part of the map that the panels floating over it leave free: a fit
// (the overview, a selection, a territory, a search result) puts its box
// there, so that nothing it shows lies under a control. The panels are
// found by what they are, not by name: every element with a box that lies
// over the map and takes pointer events, among the map's siblings and the
// positioned children of the body (a sidebar that floats over the map on a
// narrow window). Without any, the free area is the whole map.

// Room kept between a panel and the fitted drawing, in pixels.
const GAP_PX = 8;
// A free rectangle that would show the box at less than this share of the
// whole map's scale is no help: the fit then uses the whole map.
const MIN_SHARE = 0.25;

// A placement nearer the middle of the map is worth this much of the scale:
// a map that sits off to one side beside a corner panel looks misplaced.
const CENTRED_SHARE = 0.88;

/**
 * Where in a `width` by `height` area, clear of every obstacle, a box of
 * the aspect `boxW` / `boxH` is shown: the rectangle it fills there.
 * Nearly the largest scale that any clear place allows, and of those the
 * place nearest the area's middle.
 * @param {number} width, height the area in pixels
 * @param {{left:number, top:number, right:number, bottom:number}[]} obstacles in area pixels
 * @returns {{left:number, top:number, right:number, bottom:number}}
 */
export function freeRectFor(width, height, obstacles, boxW, boxH) {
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
  // The clear rectangles spanned by the panels' edges and the area's.
  const rects = [];
  for (const left of lefts) for (const right of rights) {
    if (right <= left) continue;
    for (const top of tops) for (const bottom of bottoms) {
      const r = { left, top, right, bottom };
      if (bottom > top && clear(r)) rects.push({ r, s: shown(r) });
    }
  }
  const best = Math.max(0, ...rects.map((c) => c.s));
  if (best < MIN_SHARE * shown(whole)) return whole;
  const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), hi);
  let pick = null, pickDist = Infinity;
  for (const { r, s } of rects) {
    if (s < CENTRED_SHARE * best) continue;
    // The box at this scale slides inside the rectangle towards the middle.
    const w = s * boxW, h = s * boxH;
    const left = clamp(width / 2 - w / 2, r.left, r.right - w);
    const top = clamp(height / 2 - h / 2, r.top, r.bottom - h);
    const dist = Math.hypot(left + w / 2 - width / 2, top + h / 2 - height / 2);
    if (dist < pickDist - 1e-9 || (dist < pickDist + 1e-9 && s > pick.s)) {
      pick = { left, top, right: left + w, bottom: top + h, s };
      pickDist = dist;
    }
  }
  const { s: _s, ...placed } = pick;
  return placed;
}

// A panel that comes and goes but keeps its place while it is away
// (visibility hidden, not display none) keeps its room too: the map then
// does not lie under it when it comes back.
function takesRoom(node) {
  if (!node.getClientRects().length) return false;
  const cs = getComputedStyle(node);
  return cs.pointerEvents !== "none" && (Number(cs.opacity) > 0 || cs.visibility === "hidden");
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
    return freeRectFor(m.width, m.height, panelsOver(map), boxW, boxH);
  };
}
