// The label group's look and its text elements. All label texts are text
// nodes: names and descriptions come from users and imports.
import { SVG_NS } from "../../common/dom.js";
import { LINE_EM } from "./label-placement.js";
import { haloFor } from "./label-anchors.js";

export function textElement(c) {
  const t = document.createElementNS(SVG_NS, "text");
  t.setAttribute("data-label", c.key);
  t.setAttribute("x", String(c.x));
  t.setAttribute("y", String(c.y));
  if (c.lines.length === 1) {
    t.textContent = c.lines[0];
    return t;
  }
  // The block of lines is centred on the point.
  c.lines.forEach((line, i) => {
    const span = document.createElementNS(SVG_NS, "tspan");
    span.setAttribute("x", String(c.x));
    span.setAttribute("dy", i === 0 ? `${(-(c.lines.length - 1) * LINE_EM) / 2}em` : `${LINE_EM}em`);
    span.textContent = line;
    t.appendChild(span);
  });
  return t;
}

/** Moves a label element and its lines to a point in map units. */
export function moveTextElement(t, x, y) {
  t.setAttribute("x", String(x));
  t.setAttribute("y", String(y));
  for (const span of t.children) span.setAttribute("x", String(x));
}

/** @param {{farbe: string, kontur: boolean}} b the state's label settings */
export function styleLabelGroup(group, b) {
  group.setAttribute("fill", b.farbe);
  group.setAttribute("text-anchor", "middle");
  group.setAttribute("dominant-baseline", "central");
  group.setAttribute("font-weight", "600");
  group.style.cursor = document.body.classList.contains("viewer") ? "" : "move";
  if (b.kontur) {
    group.setAttribute("stroke", haloFor(b.farbe));
    group.setAttribute("stroke-opacity", "0.85");
    group.setAttribute("paint-order", "stroke");
    group.setAttribute("stroke-linejoin", "round");
    group.style.strokeWidth = "0.22em";
  } else {
    group.setAttribute("stroke", "none");
    group.style.strokeWidth = "";
  }
}
