// The unit dialog stands beside the unit or territory it edits, and the
// map marks that item with an outline while the dialog is open, so the
// user sees which one the fields are about.
import { SVG_NS } from "../../common/dom.js";

// Room between the item and the dialog, and between the dialog and the window's edges.
const GAP_PX = 14;
const EDGE_PX = 8;

const overlapArea = (a, b) =>
  Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) * Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));

/**
 * Where a dialog of `w` by `h` pixels goes in a `winW` by `winH` window so
 * that it covers as little of the item's box as it can: to the right of
 * the item, to its left, below or above it (in that order of preference
 * among equal choices), each slid inside the window.
 * @param {{left:number, top:number, right:number, bottom:number}} item
 * @returns {{left:number, top:number}}
 */
export function placeBeside(item, w, h, winW, winH) {
  const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), Math.max(lo, hi));
  const cx = (item.left + item.right) / 2, cy = (item.top + item.bottom) / 2;
  const x = (v) => clamp(v, EDGE_PX, winW - EDGE_PX - w);
  const y = (v) => clamp(v, EDGE_PX, winH - EDGE_PX - h);
  const candidates = [
    { left: x(item.right + GAP_PX), top: y(cy - h / 2) },
    { left: x(item.left - GAP_PX - w), top: y(cy - h / 2) },
    { left: x(cx - w / 2), top: y(item.bottom + GAP_PX) },
    { left: x(cx - w / 2), top: y(item.top - GAP_PX - h) },
  ];
  let best = candidates[0], least = Infinity;
  for (const c of candidates) {
    const covered = overlapArea({ left: c.left, top: c.top, right: c.left + w, bottom: c.top + h }, item);
    if (covered < least - 0.5) {
      best = c;
      least = covered;
    }
  }
  return best;
}

/** The part of `path`'s box that the map element shows; null when none does. */
function shownBox(path, svg) {
  const r = path.getBoundingClientRect();
  const m = svg.getBoundingClientRect();
  const box = { left: Math.max(r.left, m.left), top: Math.max(r.top, m.top), right: Math.min(r.right, m.right), bottom: Math.min(r.bottom, m.bottom) };
  return box.left < box.right && box.top < box.bottom ? box : null;
}

/**
 * Puts the open dialog beside `path` (the item's drawn shape on `svg`) and
 * draws the item's outline over the map; the returned function takes the
 * outline away again.
 */
export function markAndPlace(dlg, path, svg) {
  const mark = document.createElementNS(SVG_NS, "g");
  mark.setAttribute("class", "unitMark");
  mark.setAttribute("pointer-events", "none");
  for (const cls of ["halo", "line"]) {
    const p = document.createElementNS(SVG_NS, "path");
    p.setAttribute("class", cls);
    p.setAttribute("d", path.getAttribute("d") ?? "");
    p.setAttribute("fill-rule", "evenodd");
    mark.appendChild(p);
  }
  svg.appendChild(mark);
  const box = shownBox(path, svg);
  if (box) {
    const r = dlg.getBoundingClientRect();
    const at = placeBeside(box, r.width, r.height, window.innerWidth, window.innerHeight);
    dlg.style.margin = "0";
    dlg.style.right = dlg.style.bottom = "auto";
    dlg.style.left = `${Math.round(at.left)}px`;
    dlg.style.top = `${Math.round(at.top)}px`;
  }
  return () => mark.remove();
}

/** Gives the dialog back its own place (the window's middle). */
export function unplace(dlg) {
  for (const p of ["margin", "left", "top", "right", "bottom"]) dlg.style.removeProperty(p);
}
