// Which labels fit on the screen: a label whose box would cover one already
// placed is left out, biggest units first, so that a crowded map shows the
// labels of its larger units rather than a heap of overlapping text.
// Boxes are estimated from the text length (no layout is measured); a grid
// of screen cells keeps the overlap test to the few boxes nearby. DOM-free.
//
// Site symbols are obstacles: a site placed by postal code stands on the
// label point of its unit, so the unit's value would sit under the symbol.
// Such a label moves just aside (below, above, right, left of the symbols
// it meets); when no place nearby is free, a unit's label is left out, a
// pinned one keeps its place.

// Average advance of a character in em of a bold sans-serif face.
export const CHAR_EM = 0.62;
export const LINE_EM = 1.2;
// Screen pixels between a moved label and the symbol it gives way to.
const ASIDE_GAP_PX = 2;

function createBoxGrid(cell) {
  const grid = new Map();
  const boxes = [];
  const cellKey = (cx, cy) => cx * 65536 + cy;
  const span = (r) => [Math.floor(r[0] / cell), Math.floor(r[2] / cell), Math.floor(r[1] / cell), Math.floor(r[3] / cell)];
  return {
    /** The first box that overlaps r, or null. */
    hit(r) {
      const [cx0, cx1, cy0, cy1] = span(r);
      for (let cx = cx0; cx <= cx1; cx++) {
        for (let cy = cy0; cy <= cy1; cy++) {
          for (const j of grid.get(cellKey(cx, cy)) ?? []) {
            const o = boxes[j];
            if (r[0] < o[2] && r[2] > o[0] && r[1] < o[3] && r[3] > o[1]) return o;
          }
        }
      }
      return null;
    },
    add(r) {
      const j = boxes.push(r) - 1;
      const [cx0, cx1, cy0, cy1] = span(r);
      for (let cx = cx0; cx <= cx1; cx++) {
        for (let cy = cy0; cy <= cy1; cy++) {
          const k = cellKey(cx, cy);
          if (!grid.has(k)) grid.set(k, []);
          grid.get(k).push(j);
        }
      }
    },
  };
}

/**
 * @param {Array<{x: number, y: number, lines: string[], w: number, h: number, pinned?: boolean}>} items
 *   label points in map units, with the unit's box size w × h in map units;
 *   pinned items (moved by the user, territories) are always placed
 * @param {{box: {x, y, w, h}, unitsPerPx: number, fontPx: number, limit?: number, obstacles?: number[][]}} view
 *   obstacles: boxes [x0, y0, x1, y1] in screen pixels of the view (site symbols) that no label covers
 * @returns the items to draw, pinned first, then by unit size; an item
 *   moved aside comes as a copy with its new x and y
 */
export function placeLabels(items, { box, unitsPerPx, fontPx, limit = Infinity, obstacles = [] }) {
  const margin = 0.05;
  const x0 = box.x - box.w * margin, x1 = box.x + box.w * (1 + margin);
  const y0 = box.y - box.h * margin, y1 = box.y + box.h * (1 + margin);
  const inView = items.filter((c) => c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1);
  inView.sort((a, b) => (b.pinned ? 1 : 0) - (a.pinned ? 1 : 0) || b.w * b.h - a.w * a.h);

  const cell = Math.max(8, fontPx * 4);
  const placed = createBoxGrid(cell);
  const blocked = createBoxGrid(cell);
  for (const o of obstacles) blocked.add(o);
  const out = [];
  for (const c of inView) {
    if (out.length >= limit) break;
    const chars = c.lines.reduce((m, l) => Math.max(m, l.length), 0);
    const hw = (chars * CHAR_EM * fontPx) / 2;
    const hh = (c.lines.length * LINE_EM * fontPx) / 2;
    // A unit less than half as wide or high on the screen as its label goes
    // without one; a label may overhang a unit's edges a little.
    const uw = c.w / unitsPerPx, uh = c.h / unitsPerPx;
    if (!c.pinned && (uw < hw || uh < hh)) continue;
    const sx = (c.x - box.x) / unitsPerPx, sy = (c.y - box.y) / unitsPerPx;
    let r = [sx - hw, sy - hh, sx + hw, sy + hh];
    let moved = false;
    const symbol = blocked.hit(r);
    if (symbol) {
      // Aside of the symbol met, as far as the unit reaches (a pinned
      // label has no unit to stay in).
      const shifts = [
        [0, symbol[3] + ASIDE_GAP_PX - r[1]], [0, symbol[1] - ASIDE_GAP_PX - r[3]],
        [symbol[2] + ASIDE_GAP_PX - r[0], 0], [symbol[0] - ASIDE_GAP_PX - r[2], 0],
      ];
      const fits = ([dx, dy]) => c.pinned || (Math.abs(dx) <= uw / 2 && Math.abs(dy) <= uh / 2);
      const free = shifts.filter(fits).map(([dx, dy]) => [r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy])
        .find((m) => !blocked.hit(m) && (c.pinned || !placed.hit(m)));
      if (free) {
        r = free;
        moved = true;
      } else if (!c.pinned) continue;
    }
    if (!c.pinned && !moved && placed.hit(r)) continue;
    placed.add(r);
    if (!moved) out.push(c);
    else out.push({ ...c, x: box.x + ((r[0] + r[2]) / 2) * unitsPerPx, y: box.y + ((r[1] + r[3]) / 2) * unitsPerPx });
  }
  return out;
}
