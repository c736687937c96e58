// Which labels fit on the screen: a label whose box would cover one already
// placed is left out, biggest units first, so that a crowded map shows the
// labels of its larger units rather than a heap of overlapping text.
// Boxes are estimated from the text length (no layout is measured); a grid
// of screen cells keeps the overlap test to the few boxes nearby. DOM-free.

// Average advance of a character in em of a bold sans-serif face.
export const CHAR_EM = 0.62;
export const LINE_EM = 1.2;

/**
 * @param {Array<{x: number, y: number, lines: string[], w: number, h: number, pinned?: boolean}>} items
 *   label points in map units, with the unit's box size w × h in map units;
 *   pinned items (moved by the user, territories) are always placed
 * @param {{box: {x, y, w, h}, unitsPerPx: number, fontPx: number, limit?: number}} view
 * @returns the items to draw, pinned first, then by unit size
 */
export function placeLabels(items, { box, unitsPerPx, fontPx, limit = Infinity }) {
  const margin = 0.05;
  const x0 = box.x - box.w * margin, x1 = box.x + box.w * (1 + margin);
  const y0 = box.y - box.h * margin, y1 = box.y + box.h * (1 + margin);
  const inView = items.filter((c) => c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1);
  inView.sort((a, b) => (b.pinned ? 1 : 0) - (a.pinned ? 1 : 0) || b.w * b.h - a.w * a.h);

  const cell = Math.max(8, fontPx * 4);
  const grid = new Map();
  const placed = [];
  const out = [];
  const cellKey = (cx, cy) => cx * 65536 + cy;
  for (const c of inView) {
    if (out.length >= limit) break;
    const chars = c.lines.reduce((m, l) => Math.max(m, l.length), 0);
    const hw = (chars * CHAR_EM * fontPx) / 2;
    const hh = (c.lines.length * LINE_EM * fontPx) / 2;
    // A unit less than half as wide or high on the screen as its label goes
    // without one; a label may overhang a unit's edges a little.
    if (!c.pinned && (c.w / unitsPerPx < hw || c.h / unitsPerPx < hh)) continue;
    const sx = (c.x - box.x) / unitsPerPx, sy = (c.y - box.y) / unitsPerPx;
    const r = [sx - hw, sy - hh, sx + hw, sy + hh];
    const cx0 = Math.floor(r[0] / cell), cx1 = Math.floor(r[2] / cell);
    const cy0 = Math.floor(r[1] / cell), cy1 = Math.floor(r[3] / cell);
    let free = true;
    if (!c.pinned) {
      outer: for (let cx = cx0; cx <= cx1; cx++) {
        for (let cy = cy0; cy <= cy1; cy++) {
          for (const j of grid.get(cellKey(cx, cy)) ?? []) {
            const o = placed[j];
            if (r[0] < o[2] && r[2] > o[0] && r[1] < o[3] && r[3] > o[1]) {
              free = false;
              break outer;
            }
          }
        }
      }
    }
    if (!free) continue;
    const j = placed.push(r) - 1;
    for (let cx = cx0; cx <= cx1; cx++) {
      for (let cy = cy0; cy <= cy1; cy++) {
        const k = cellKey(cx, cy);
        if (!grid.has(k)) grid.set(k, []);
        grid.get(k).push(j);
      }
    }
    out.push(c);
  }
  return out;
}
