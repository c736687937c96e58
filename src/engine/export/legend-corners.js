// Which corner of an exported image each legend takes: the one where it
// covers the least of the drawn map. Bigger legends choose first; a
// legend keeps the corner it holds on the screen unless another corner is
// clearly freer (by more than KEEP_MARGIN of its box), so an image looks
// like the screen wherever that costs nothing. Legends never share a
// corner and never overlap while a free corner is left. DOM-free.

export const CORNERS = ["tl", "tr", "bl", "br"];
// Share of a legend's box by which another corner must be freer than the
// legend's screen corner to be taken instead.
export const KEEP_MARGIN = 0.02;

/** The box [x0, y0, x1, y1] of a w × h legend in a corner of a width × height image. */
export function cornerBox(corner, w, h, width, height, margin) {
  const x = corner[1] === "l" ? margin : width - margin - w;
  const y = corner[0] === "t" ? margin : height - margin - h;
  return [x, y, x + w, y + h];
}

const overlaps = (a, b) => a[0] < b[2] && a[2] > b[0] && a[1] < b[3] && a[3] > b[1];

/**
 * @param {Array<{w: number, h: number, corner?: string}>} legends sizes in image pixels; corner: where the screen shows it
 * @param {{width: number, height: number, margin: number, coverage: (box: number[]) => number}} image
 *   coverage: the share (0 to 1) of a box that drawn units cover
 * @returns {Array<{corner: string, box: number[], coverage: number}>} in the order of `legends`
 */
export function placeLegends(legends, { width, height, margin, coverage }) {
  const order = legends.map((_, i) => i).sort((a, b) => legends[b].w * legends[b].h - legends[a].w * legends[a].h || a - b);
  const out = new Array(legends.length);
  const taken = [];
  for (const i of order) {
    const { w, h, corner: screen } = legends[i];
    const free = CORNERS.filter((c) => !taken.some((t) => t.corner === c)).map((corner) => {
      const box = cornerBox(corner, w, h, width, height, margin);
      return { corner, box, clear: !taken.some((t) => overlaps(t.box, box)), coverage: coverage(box) };
    });
    const clear = free.filter((f) => f.clear);
    const pool = clear.length ? clear : free;
    if (!pool.length) {
      // More legends than corners: stacked over the screen corner.
      const corner = screen ?? CORNERS[0];
      const box = cornerBox(corner, w, h, width, height, margin);
      out[i] = { corner, box, coverage: coverage(box) };
      continue;
    }
    let best = pool[0];
    for (const f of pool) if (f.coverage < best.coverage) best = f;
    const own = pool.find((f) => f.corner === screen);
    const chosen = own && own.coverage <= best.coverage + KEEP_MARGIN ? own : best;
    out[i] = { corner: chosen.corner, box: chosen.box, coverage: chosen.coverage };
    taken.push(out[i]);
  }
  return out;
}
