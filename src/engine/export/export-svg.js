// The map as a standalone SVG document: what the map element shows in its
// current view, with the look that the page's style rules give it written
// out as presentation attributes, since an SVG file takes no page styles
// along. The PNG export draws this same document.
import { SVG_NS } from "../../common/dom.js";

// Properties that the page's rules may set on map elements and that the
// drawing needs. All of them inherit; a child gets an attribute only where
// its value differs from its parent's.
const INHERITED = [
  "fill", "fill-opacity", "fill-rule", "stroke", "stroke-width", "stroke-opacity", "stroke-linejoin", "stroke-linecap",
  "stroke-dasharray", "stroke-dashoffset", "stroke-miterlimit", "paint-order", "visibility", "font-family", "font-size",
  "font-weight", "font-style", "letter-spacing", "text-anchor", "dominant-baseline",
];
const INHERITED_SET = new Set(INHERITED);
// Properties that do not inherit, with the value that needs no attribute.
const OWN = { opacity: "1" };
const LENGTHS = new Set(["stroke-width", "font-size", "letter-spacing", "stroke-dashoffset"]);

// Characters XML 1.0 does not allow at all: a user text holding one would
// leave a file that no reader opens.
const NOT_XML = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;

export function escapeXmlText(text) {
  return String(text).replace(NOT_XML, "").replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

export function escapeXmlAttr(text) {
  return escapeXmlText(text).replace(/"/g, "&quot;").replace(/\t/g, "&#9;").replace(/\n/g, "&#10;").replace(/\r/g, "&#13;");
}

const num = (v) => String(Math.round(v * 1000) / 1000);

/** "rgb(1, 2, 3)" / "rgba(1, 2, 3, 0.5)" -> {hex, alpha}; null for anything else. */
function parseRgb(text) {
  const m = /^rgba?\(\s*([\d.]+)[,\s]+([\d.]+)[,\s]+([\d.]+)(?:\s*[,/]\s*([\d.]+%?))?\s*\)$/.exec(text);
  if (!m) return null;
  const hex = "#" + [m[1], m[2], m[3]].map((c) => Math.max(0, Math.min(255, Math.round(Number(c)))).toString(16).padStart(2, "0")).join("");
  let alpha = m[4] === undefined ? 1 : m[4].endsWith("%") ? Number(m[4].slice(0, -1)) / 100 : Number(m[4]);
  if (!Number.isFinite(alpha)) alpha = 1;
  return { hex, alpha };
}

/** A paint value as SVG readers take it: hex colours, "none", "url(#id)"; the alpha apart. */
export function paintValue(text) {
  if (text === "none") return { value: "none", alpha: 1 };
  const rgb = parseRgb(text);
  if (rgb) return { value: rgb.hex, alpha: rgb.alpha };
  const ref = /url\((["']?)[^"')]*?(#[^"')]+)\1\)/.exec(text);
  if (ref) return { value: `url(${ref[2]})`, alpha: 1 };
  return { value: text, alpha: 1 };
}

/**
 * The values an element's computed style gives the drawing, as attribute
 * texts. `unitsPerPx` turns lengths meant for the screen (non-scaling
 * strokes) into map units, so the file looks the same at any size and in
 * readers without `vector-effect`.
 */
function styleValues(cs, unitsPerPx) {
  const out = {};
  for (const p of INHERITED) out[p] = cs.getPropertyValue(p).trim();
  out.opacity = cs.getPropertyValue("opacity").trim();
  const nonScaling = cs.getPropertyValue("vector-effect").trim() === "non-scaling-stroke";
  for (const p of LENGTHS) if (out[p].endsWith("px")) out[p] = out[p].slice(0, -2);
  if (nonScaling) {
    out["stroke-width"] = num(Number.parseFloat(out["stroke-width"]) * unitsPerPx);
    if (out["stroke-dasharray"] !== "none") {
      out["stroke-dasharray"] = out["stroke-dasharray"].split(/[\s,]+/).map((d) => num(Number.parseFloat(d) * unitsPerPx)).join(" ");
    }
  }
  if (out["stroke-dasharray"] !== "none") out["stroke-dasharray"] = out["stroke-dasharray"].replace(/px/g, "");
  // Colours with their own alpha become a colour and an opacity.
  for (const [paint, opacity] of [["fill", "fill-opacity"], ["stroke", "stroke-opacity"]]) {
    const v = paintValue(out[paint]);
    out[paint] = v.value;
    if (v.alpha !== 1) out[opacity] = num(Number(out[opacity]) * v.alpha);
  }
  out.nonScaling = nonScaling;
  return out;
}

/**
 * @param {SVGSVGElement} svg the map element
 * @param {{background: string, skipStyle?: Set<Element>, overlay?: (frame: {width: number, height: number, viewBox: number[]}) => string}} options
 *   background: the colour behind the map (a CSS colour);
 *   skipStyle: groups whose children take their look from their own
 *   attributes and the group's alone (the thousands of unit paths: reading
 *   each one's computed style would cost more than the whole rest, and
 *   page rules on single unit paths are only the selection highlight,
 *   which is no part of the map)
 *   overlay: SVG elements drawn over the map in CSS pixels of the element
 *   (the legends), given the frame {width, height, viewBox}
 * @returns {{text: string, width: number, height: number}} width and height
 *   in CSS pixels of the element
 */
export function mapSvgDocument(svg, { background, skipStyle = new Set(), overlay = null }) {
  const rect = svg.getBoundingClientRect();
  const width = Math.max(1, Math.round(rect.width));
  const height = Math.max(1, Math.round(rect.height));
  const vb = (svg.getAttribute("viewBox") || `0 0 ${width} ${height}`).trim().split(/[\s,]+/).map(Number);
  const [vx, vy, vw, vh] = vb;
  const unitsPerPx = vw / Math.max(1, rect.width);
  const parts = [];
  const rootStyle = styleValues(getComputedStyle(svg), unitsPerPx);
  const bg = paintValue(background);

  parts.push('<?xml version="1.0" encoding="UTF-8"?>\n');
  parts.push(`<svg xmlns="${SVG_NS}" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" width="${width}" height="${height}" viewBox="${vb.map(num).join(" ")}"`);
  const pra = svg.getAttribute("preserveAspectRatio");
  if (pra) parts.push(` preserveAspectRatio="${escapeXmlAttr(pra)}"`);
  for (const p of INHERITED) if (rootStyle[p] && rootStyle[p] !== "normal") parts.push(` ${p}="${escapeXmlAttr(rootStyle[p])}"`);
  parts.push(">");
  // The background spans the view, a little beyond, so that no edge of
  // unpainted canvas shows when the image is scaled.
  parts.push(`<rect x="${num(vx - vw)}" y="${num(vy - vh)}" width="${num(3 * vw)}" height="${num(3 * vh)}" fill="${bg.value}"`);
  if (bg.alpha !== 1) parts.push(` fill-opacity="${num(bg.alpha)}"`);
  parts.push("/>");

  function attributes(el, keepClass) {
    let s = "";
    for (const a of el.attributes) {
      const n = a.name;
      if (n === "style" || (n === "class" && !keepClass) || n.startsWith("on") || n === "vector-effect") continue;
      s += ` ${n}="${escapeXmlAttr(a.value)}"`;
    }
    return s;
  }

  // A child of a skipStyle group: its own attributes over the group's look.
  function writePlain(el) {
    if (el.namespaceURI !== SVG_NS) return;
    parts.push(`<${el.localName}${attributes(el, false)}`);
    writeChildren(el, null, true);
  }

  function writeStyled(el, parentStyle) {
    if (el.namespaceURI !== SVG_NS) return;
    const cs = getComputedStyle(el);
    if (cs.display === "none") return;
    const st = styleValues(cs, unitsPerPx);
    let s = "";
    for (const a of el.attributes) {
      const n = a.name;
      // Presentation attributes of the style list are written from the
      // computed values below (a page rule may have overridden them).
      if (n === "style" || n.startsWith("on") || n === "vector-effect" || INHERITED_SET.has(n) || n in OWN) continue;
      if (n === "class" && el.localName !== "g") continue;
      s += ` ${n}="${escapeXmlAttr(a.value)}"`;
    }
    for (const p of INHERITED) {
      if (st[p] !== parentStyle[p] || (p === "stroke-width" && st.nonScaling)) s += ` ${p}="${escapeXmlAttr(st[p])}"`;
    }
    for (const [p, initial] of Object.entries(OWN)) if (st[p] !== initial) s += ` ${p}="${escapeXmlAttr(st[p])}"`;
    parts.push(`<${el.localName}${s}`);
    writeChildren(el, st, skipStyle.has(el));
  }

  function writeChildren(el, st, plain) {
    if (!el.firstChild) {
      parts.push("/>");
      return;
    }
    parts.push(">");
    for (let c = el.firstChild; c; c = c.nextSibling) {
      if (c.nodeType === 3) parts.push(escapeXmlText(c.data));
      else if (c.nodeType === 1) {
        if (plain) writePlain(c);
        else writeStyled(c, st);
      }
    }
    parts.push(`</${el.localName}>`);
  }

  for (let c = svg.firstChild; c; c = c.nextSibling) {
    if (c.nodeType === 1) writeStyled(c, rootStyle);
  }
  const over = overlay?.({ width, height, viewBox: [vx, vy, vw, vh] }) ?? "";
  // The view keeps the element's aspect ratio: one factor maps pixels to map units.
  if (over) parts.push(`<g transform="translate(${num(vx)} ${num(vy)}) scale(${Math.round((vw / width) * 1e6) / 1e6})">${over}</g>`);
  parts.push("</svg>\n");
  return { text: parts.join(""), width, height };
}

/** The colour behind the map: the first ancestor-or-self background that is not transparent. */
export function mapBackground(svg) {
  for (let el = svg; el && el.nodeType === 1; el = el.parentElement) {
    const c = getComputedStyle(el).backgroundColor;
    const rgb = parseRgb(c);
    if (rgb && rgb.alpha > 0) return c;
  }
  return "#ffffff";
}
