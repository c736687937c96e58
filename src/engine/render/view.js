// The view is the viewBox of the map element and nothing else: zoom and pan
// change these four numbers, the drawing itself is never touched. The box
// keeps the element's aspect ratio, so one map unit per pixel factor maps
// screen to map both ways.
import { PLANE } from "../../geo/codec.js";

const MIN_WIDTH = 400; // about 4 km across: closer shows nothing new

export function createView(svg, onChange) {
  let vb = { x: 0, y: 0, w: PLANE.W, h: PLANE.W };
  let pw = 1, ph = 1;
  let fullBox = [0, 0, PLANE.W, PLANE.H];
  // Where a fit may draw: (box width, box height) -> a rectangle in element
  // pixels; the whole element unless something floats over it.
  let freeArea = null;

  function measure() {
    const r = svg.getBoundingClientRect();
    pw = Math.max(1, r.width);
    ph = Math.max(1, r.height);
  }

  function apply() {
    svg.setAttribute("viewBox", `${round(vb.x)} ${round(vb.y)} ${round(vb.w)} ${round(vb.h)}`);
    onChange?.(view);
  }

  const round = (v) => Math.round(v * 100) / 100;

  /**
   * Shows the box [x0, y0, x1, y1] whole, with a margin, in the free area;
   * `whole` puts it into the whole element (a view given back exactly).
   */
  function fitBox(box, margin = 0.04, minWidth = MIN_WIDTH, whole = false) {
    measure();
    const [x0, y0, x1, y1] = box;
    let w = Math.max(x1 - x0, 1), h = Math.max(y1 - y0, 1);
    const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    w *= 1 + 2 * margin;
    h *= 1 + 2 * margin;
    const f = (!whole && freeArea?.(w, h)) || { left: 0, top: 0, right: pw, bottom: ph };
    const fw = Math.max(1, f.right - f.left), fh = Math.max(1, f.bottom - f.top);
    const scale = Math.max(w / fw, h / fh, minWidth / fw);
    const fx = (f.left + f.right) / 2, fy = (f.top + f.bottom) / 2;
    vb = { x: cx - fx * scale, y: cy - fy * scale, w: pw * scale, h: ph * scale };
    apply();
  }

  const view = {
    get box() {
      return { ...vb };
    },
    /** Map units per screen pixel. */
    get scale() {
      return vb.w / pw;
    },
    setFullBox(box) {
      fullBox = box;
    },
    /** `fn(boxWidth, boxHeight)` gives the rectangle in element pixels that fits use. */
    setFreeArea(fn) {
      freeArea = fn;
    },
    fit() {
      fitBox(fullBox);
    },
    fitBox,
    /** Zooms by `factor` (> 1 closer) about the screen point (px, py) in element pixels. */
    zoomAt(factor, px = pw / 2, py = ph / 2) {
      const scale = vb.w / pw;
      const maxScale = Math.max((fullBox[2] - fullBox[0]) / pw, (fullBox[3] - fullBox[1]) / ph) * 4;
      const next = Math.min(Math.max(scale / factor, MIN_WIDTH / pw), maxScale);
      const mx = vb.x + px * scale, my = vb.y + py * scale;
      vb = { x: mx - px * next, y: my - py * next, w: pw * next, h: ph * next };
      apply();
    },
    /** Moves the map by a screen offset in pixels. */
    panBy(dx, dy) {
      const scale = vb.w / pw;
      vb = { ...vb, x: vb.x - dx * scale, y: vb.y - dy * scale };
      apply();
    },
    /** New element size: same centre and scale. */
    resize() {
      const scale = vb.w / pw;
      const cx = vb.x + vb.w / 2, cy = vb.y + vb.h / 2;
      measure();
      vb = { x: cx - (pw * scale) / 2, y: cy - (ph * scale) / 2, w: pw * scale, h: ph * scale };
      apply();
    },
    /** Element pixels -> map units. */
    toMap(px, py) {
      const scale = vb.w / pw;
      return [vb.x + px * scale, vb.y + py * scale];
    },
    measure,
  };
  return view;
}
