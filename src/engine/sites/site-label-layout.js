// Site labels that would run into each other: each label stands to the
// right of its symbol where that place is free, else to its left, else it
// gives way (the symbol's tooltip still names the site). Earlier sites of
// the list keep their places first. Labels keep their size on the screen,
// so the layout is worked out in screen pixels.

// Beyond this many labels the layout is left alone: the map is then too
// full for labels to be read anyway, and the pairs would cost too much.
export const MAX_LAID_OUT = 400;
const PAD_PX = 2;

const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

/**
 * @param {{x:number, y:number, w:number, h:number, reach:number}[]} labels
 *   each site's point (screen pixels), its label's width and height, and
 *   how far its symbol reaches from the point
 * @returns {("right"|"left"|"none")[]} where each label goes
 */
export function labelSides(labels) {
  if (labels.length > MAX_LAID_OUT) return labels.map(() => "right");
  const symbols = labels.map((l) => ({ left: l.x - l.reach, right: l.x + l.reach, top: l.y - l.reach, bottom: l.y + l.reach }));
  const placed = [];
  return labels.map((l, i) => {
    const top = l.y - l.h / 2 - PAD_PX, bottom = l.y + l.h / 2 + PAD_PX;
    const gap = l.reach + 4;
    const sides = {
      right: { left: l.x + gap - PAD_PX, right: l.x + gap + l.w + PAD_PX, top, bottom },
      left: { left: l.x - gap - l.w - PAD_PX, right: l.x - gap + PAD_PX, top, bottom },
    };
    for (const side of ["right", "left"]) {
      const box = sides[side];
      if (placed.some((p) => meets(p, box)) || symbols.some((s, j) => j !== i && meets(s, box))) continue;
      placed.push(box);
      return side;
    }
    return "none";
  });
}
