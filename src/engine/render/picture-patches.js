// Patches of the gesture picture. An edit that changes a few paths (a click
// that selects, a colour, a territory) changes a few pixels of the picture;
// drawing only those pixels anew, from the paths that paint there, keeps the
// picture ready for the next gesture, where making the whole picture anew
// holds the main thread for a quarter of a second at the finest base map.
// A patch is a small opaque picture of its own laid over the big one, drawn
// on the big one's pixel grid, so it shows exactly the pixels the big one
// would have there.
import { svgToPng } from "../export/export-png.js";

// Past this share of the picture a change is drawn as a new picture.
export const MAX_PATCH_SHARE = 0.25;
// How far a path may paint beyond its box, in CSS pixels of the picture:
// the widest border the line settings give, with room to spare.
const PAINT_PX = 8;

/**
 * The map boxes [x0, y0, x1, y1] that the mutation records change, or null
 * when one of them changes more than the paths it names (a group's own
 * attribute, text, a node that is not a path).
 * @param {MutationRecord[]} records
 * @param {Set<Element>} groups the groups the picture shows
 * @param {(el: Element) => number[] | null} boxOf
 */
export function changedBoxes(records, groups, boxOf) {
  const out = [];
  const add = (el) => {
    const b = el.nodeType === 1 && el.localName === "path" ? boxOf(el) : null;
    if (!b) return false;
    out.push(b);
    return true;
  };
  for (const r of records) {
    if (r.type === "attributes") {
      if (groups.has(r.target) || !add(r.target)) return null;
      if (r.attributeName === "d" && r.oldValue !== null) {
        const old = pathBox(r.oldValue);
        if (!old) return null;
        out.push(old);
      }
    } else if (r.type === "childList" && groups.has(r.target)) {
      for (const n of r.addedNodes) if (!add(n)) return null;
      for (const n of r.removedNodes) if (!add(n)) return null;
    } else return null;
  }
  return out;
}

/** The box of path data made of M, L and Z in either case, or null for any other. */
export function pathBox(d) {
  const t = d.match(/[A-Za-z]|-?\d*\.?\d+(?:e-?\d+)?/g) || [];
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  let cmd = "", x = 0, y = 0, sx = 0, sy = 0;
  for (let i = 0; i < t.length; ) {
    if (/[A-Za-z]/.test(t[i])) {
      cmd = t[i++];
      if (cmd === "z" || cmd === "Z") (x = sx), (y = sy);
      else if (!/[MmLl]/.test(cmd)) return null;
      continue;
    }
    if (i + 1 >= t.length || !cmd || /[zZ]/.test(cmd)) return null;
    const rel = cmd === "m" || cmd === "l";
    x = (rel ? x : 0) + Number(t[i]);
    y = (rel ? y : 0) + Number(t[i + 1]);
    i += 2;
    if (cmd === "m" || cmd === "M") {
      (sx = x), (sy = y);
      cmd = cmd === "m" ? "l" : "L";
    }
    x0 = Math.min(x0, x), y0 = Math.min(y0, y), x1 = Math.max(x1, x), y1 = Math.max(y1, y);
  }
  return x0 <= x1 ? [x0, y0, x1, y1] : null;
}

/**
 * The pixel rectangles of the picture that cover the boxes and what their
 * paths paint around them, overlapping ones merged.
 * @param {number[][]} boxes map boxes
 * @param {{box, pixels: [number, number], scale: number}} picture
 * @returns {number[][]} [px0, py0, px1, py1], empty ones left out
 */
export function patchRects(boxes, picture) {
  const { box, pixels: [W, H], scale } = picture;
  const kx = W / box.w, ky = H / box.h;
  const reach = PAINT_PX * scale;
  let rects = [];
  for (const [x0, y0, x1, y1] of boxes) {
    const r = [
      Math.max(0, Math.floor((x0 - reach - box.x) * kx)),
      Math.max(0, Math.floor((y0 - reach - box.y) * ky)),
      Math.min(W, Math.ceil((x1 + reach - box.x) * kx)),
      Math.min(H, Math.ceil((y1 + reach - box.y) * ky)),
    ];
    if (r[2] > r[0] && r[3] > r[1]) rects.push(r);
  }
  // Merged until no two overlap: each pixel is drawn by one patch.
  for (let merged = true; merged; ) {
    merged = false;
    const out = [];
    for (const r of rects) {
      const o = out.find((q) => q[0] < r[2] && r[0] < q[2] && q[1] < r[3] && r[1] < q[3]);
      if (!o) out.push(r);
      else {
        (o[0] = Math.min(o[0], r[0])), (o[1] = Math.min(o[1], r[1])), (o[2] = Math.max(o[2], r[2])), (o[3] = Math.max(o[3], r[3]));
        merged = true;
      }
    }
    rects = out;
  }
  return rects;
}

/** The map box of a pixel rectangle of the picture. */
export function rectBox([px0, py0, px1, py1], { box, pixels: [W, H] }) {
  const ux = box.w / W, uy = box.h / H;
  return { x: box.x + px0 * ux, y: box.y + py0 * uy, w: (px1 - px0) * ux, h: (py1 - py0) * uy };
}

/**
 * Copies of the groups holding only the paths that paint in the map box
 * (their boxes widened by what they paint beyond them).
 * @param {Element[]} groups bottom first
 * @param {{x, y, w, h}} b
 * @param {number} scale map units per CSS pixel of the picture
 * @param {(el: Element) => number[] | null} boxOf
 */
export function groupsIn(groups, b, scale, boxOf) {
  const reach = PAINT_PX * scale;
  const x0 = b.x - reach, y0 = b.y - reach, x1 = b.x + b.w + reach, y1 = b.y + b.h + reach;
  const out = [];
  for (const g of groups) {
    if (g.style.display === "none") continue;
    const copy = g.cloneNode(false);
    for (const el of g.children) {
      const q = boxOf(el);
      if (!q || (q[0] <= x1 && q[2] >= x0 && q[1] <= y1 && q[3] >= y0)) copy.appendChild(el.cloneNode(true));
    }
    out.push(copy);
  }
  return out;
}

/**
 * The colour under the map: the first background colour of the map or the
 * elements around it that is not transparent; null where an image lies
 * under it, which an opaque patch cannot show.
 */
export function colourUnder(svg) {
  for (let el = svg; el; el = el.parentElement) {
    const s = getComputedStyle(el);
    if (s.backgroundImage && s.backgroundImage !== "none") return null;
    const c = s.backgroundColor;
    if (c && c !== "transparent" && !/rgba\(.*,\s*0\)$/.test(c)) return c;
  }
  return "#fff";
}

/**
 * Draws one patch: the picture's document text for its map box, drawn at the
 * picture's pixel density onto the colour under the map.
 * @returns {Promise<string>} the patch's object URL, decoded
 */
export async function drawPatch(text, rect, fit, background) {
  const w = (rect[2] - rect[0]) / fit, h = (rect[3] - rect[1]) / fit;
  const blob = await svgToPng(text, w, h, fit, background);
  const url = URL.createObjectURL(blob);
  const img = new Image();
  img.src = url;
  await img.decode();
  return url;
}
