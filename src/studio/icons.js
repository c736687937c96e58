// The shell's line icons: 24-unit drawings stroked in the current text
// colour. One table feeds both the markup text (`icon`) and the DOM nodes
// (`iconNode`), so the two can never differ.
import { SVG_NS } from "../common/dom.js";

const FILLED = { fill: "currentColor", stroke: "none" };
const DASHED = { "stroke-dasharray": "3 2.5" };

const p = (d, extra) => ["path", { d, ...extra }];

export const ICONS = {
  map: [p("M3 6.5 9 4l6 2.5L21 4v13.5L15 20l-6-2.5L3 20z"), p("M9 4v13.5"), p("M15 6.5V20")],
  select: [p("M6 3.5 18.5 11l-5.6 1.4-2.9 5.6z"), p("m13 12.5 4.5 6")],
  areas: [p("M12 3.5 21 8l-9 4.5L3 8z"), p("m3 12 9 4.5 9-4.5"), p("m3 16 9 4.5 9-4.5")],
  pin: [p("M12 21s-6.5-5.8-6.5-11a6.5 6.5 0 0 1 13 0c0 5.2-6.5 11-6.5 11z"), ["circle", { cx: 12, cy: 10, r: 2.4 }]],
  style: [["circle", { cx: 12, cy: 12, r: 8.5 }], p("M12 3.5a8.5 8.5 0 0 1 0 17z", FILLED)],
  layers: [["rect", { x: 3.5, y: 3.5, width: 12, height: 12, rx: 2 }], ["rect", { x: 8.5, y: 8.5, width: 12, height: 12, rx: 2 }]],
  import: [p("M12 3.5v10.5"), p("M7.5 9.5 12 14l4.5-4.5"), p("M4 15v3.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V15")],
  export: [p("M12 14V3.5"), p("M7.5 8 12 3.5 16.5 8"), p("M4 15v3.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V15")],
  theme: [p("M20 14.2A8.5 8.5 0 1 1 9.8 4a6.8 6.8 0 0 0 10.2 10.2z")],
  label: [p("M3.5 4.8v6.1c0 .4.2.8.4 1.1l8.3 8.3a1.5 1.5 0 0 0 2.1 0l5.9-5.9a1.5 1.5 0 0 0 0-2.1L11.9 4a1.6 1.6 0 0 0-1.1-.5H4.8c-.7 0-1.3.6-1.3 1.3z"), ["circle", { cx: 8, cy: 8, r: 1.6 }]],
  table: [["rect", { x: 3.5, y: 4.5, width: 17, height: 15, rx: 2 }], p("M3.5 9.5h17"), p("M3.5 14.5h17"), p("M9.5 9.5v10")],
  hand: [p("M8 13V6a1.5 1.5 0 0 1 3 0v5"), p("M11 11V4.5a1.5 1.5 0 0 1 3 0V11"), p("M14 11V6a1.5 1.5 0 0 1 3 0v7.5c0 4.2-2.6 7-6.5 7-2.5 0-4-1.2-5.3-3l-2-3.1a1.5 1.5 0 0 1 2.4-1.8L8 14.5")],
  rect: [["rect", { x: 4, y: 6, width: 16, height: 12, rx: 1, ...DASHED }]],
  lasso: [["ellipse", { cx: 12, cy: 9.5, rx: 8, ry: 5.5, ...DASHED }], p("M8 14.2c-1.2 1.6-.8 3.3.8 3.8s1.6 2.3.2 3.5")],
  undo: [p("M9 14 4 9l5-5"), p("M4 9h10.5a5.5 5.5 0 0 1 0 11H11")],
  redo: [p("m15 14 5-5-5-5"), p("M20 9H9.5a5.5 5.5 0 0 0 0 11H13")],
  plus: [p("M12 5v14"), p("M5 12h14")],
  minus: [p("M5 12h14")],
  fit: [p("M4 9V5a1 1 0 0 1 1-1h4"), p("M15 4h4a1 1 0 0 1 1 1v4"), p("M20 15v4a1 1 0 0 1-1 1h-4"), p("M9 20H5a1 1 0 0 1-1-1v-4")],
  zoomsel: [p("M4 8V4h4"), p("M16 4h4v4"), p("M20 16v4h-4"), p("M8 20H4v-4"), ["rect", { x: 9, y: 9, width: 6, height: 6, rx: 1, ...FILLED }]],
  zoom: [["circle", { cx: 11, cy: 11, r: 6.5 }], p("m20 20-4.4-4.4")],
  edit: [p("M4 20h4L19 9a2.1 2.1 0 0 0-3-3L5 17z"), p("m14.5 7.5 3 3")],
  trash: [p("M4 7h16"), p("M9.5 7V4.5h5V7"), p("m6 7 1 13h10l1-13"), p("M10 11v5.5"), p("M14 11v5.5")],
};

// Stroke style as attributes too, so an icon reads right before the style
// sheet arrives; the sheet's sizes and widths win.
const ROOT = {
  class: "sicon",
  viewBox: "0 0 24 24",
  "aria-hidden": "true",
  focusable: "false",
  width: "18",
  height: "18",
  fill: "none",
  stroke: "currentColor",
  "stroke-width": "1.7",
  "stroke-linecap": "round",
  "stroke-linejoin": "round",
};

const attrText = (attrs) => Object.entries(attrs).map(([k, v]) => ` ${k}="${v}"`).join("");

/** The markup of a named icon ("" for a name the set does not hold). */
export function icon(name) {
  const shapes = ICONS[name];
  if (!shapes) return "";
  return `<svg xmlns="${SVG_NS}"${attrText(ROOT)}>${shapes.map(([tag, attrs]) => `<${tag}${attrText(attrs)}/>`).join("")}</svg>`;
}

/** A new SVG element of a named icon (null for an unknown name). */
export function iconNode(name) {
  const shapes = ICONS[name];
  if (!shapes) return null;
  const svg = document.createElementNS(SVG_NS, "svg");
  for (const [k, v] of Object.entries(ROOT)) svg.setAttribute(k, v);
  for (const [tag, attrs] of shapes) {
    const shape = document.createElementNS(SVG_NS, tag);
    for (const [k, v] of Object.entries(attrs)) shape.setAttribute(k, String(v));
    svg.append(shape);
  }
  return svg;
}
