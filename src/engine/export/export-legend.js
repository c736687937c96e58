// The legends the map shows on the screen, drawn into the exported image
// so that it can be read on its own: the value gradient (ovGrad), the value
// classes (ovCluster), the studio's legend of territories
// (studioAreaLegend) and the site legend (ovLegend), each only while the
// screen shows it. Texts, colours, order, symbols and the boxes' look are
// read from the page's own legend elements and their computed styles; the
// rows are laid out again (all of them: the screen may scroll a long list)
// and every legend goes to the corner of the image where it covers the
// least of the drawn units (legend-corners.js). Texts stay <text>
// elements, so the SVG file can be searched; the PNG is drawn from it.
import { escapeXmlText, escapeXmlAttr, paintValue } from "./export-svg.js";
import { placeLegends, cornerBox, CORNERS } from "./legend-corners.js";
import { $ } from "../../common/dom.js";

// Distance of a legend from the image's edges, in CSS pixels.
export const LEGEND_MARGIN_PX = 12;
// A longer name is cut with "…", as the screen's legends cut it.
const MAX_TEXT_PX = 230;
const SWATCH_GAP_PX = 7;
// The coverage of the drawn units is counted on a raster this many pixels
// across at most: plenty to compare four corners.
const MASK_PX = 480;
const GRADIENT_ID = "zelvo-legend-verlauf";

const num = (v) => String(Math.round(v * 100) / 100);

function isShown(el) {
  if (!el || el.hidden || !el.firstElementChild) return false;
  const cs = getComputedStyle(el);
  return cs.display !== "none" && cs.visibility !== "hidden" && el.getClientRects().length > 0;
}

const textOf = (el) => (el?.textContent ?? "").trim();

function fontOf(el) {
  const cs = getComputedStyle(el);
  const size = Number.parseFloat(cs.fontSize) || 12;
  const line = Number.parseFloat(cs.lineHeight);
  return { family: cs.fontFamily, size, weight: cs.fontWeight, style: cs.fontStyle, colour: cs.color, line: Number.isFinite(line) ? line : size * 1.3 };
}

let measureCtx = null;
function textWidth(text, font) {
  measureCtx ??= document.createElement("canvas").getContext("2d");
  measureCtx.font = `${font.style} ${font.weight} ${font.size}px ${font.family}`;
  return measureCtx.measureText(text).width;
}

/** The text, cut with "…" where it would run wider than `max` pixels. */
function fitText(text, font, max) {
  if (textWidth(text, font) <= max) return text;
  const chars = Array.from(text);
  let lo = 0, hi = chars.length;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (textWidth(chars.slice(0, mid).join("") + "…", font) <= max) lo = mid;
    else hi = mid - 1;
  }
  return chars.slice(0, lo).join("").trimEnd() + "…";
}

function paint(name, css) {
  const v = paintValue(css);
  const opacity = name === "stop-color" ? "stop-opacity" : `${name}-opacity`;
  return ` ${name}="${escapeXmlAttr(v.value)}"` + (v.alpha !== 1 ? ` ${opacity}="${num(v.alpha)}"` : "");
}

/** A text element with its baseline where a line box centred on `cy` puts it. */
function textSvg(text, font, x, cy, anchor = "start", full = text) {
  const title = full !== text ? `<title>${escapeXmlText(full)}</title>` : "";
  return `<text x="${num(x)}" y="${num(cy + font.size * 0.35)}" font-family="${escapeXmlAttr(font.family)}" font-size="${num(font.size)}"` +
    ` font-weight="${escapeXmlAttr(font.weight)}" font-style="${escapeXmlAttr(font.style)}" text-anchor="${anchor}"${paint("fill", font.colour)}>${title}${escapeXmlText(text)}</text>`;
}

function boxLook(el) {
  const cs = getComputedStyle(el);
  const r = el.getBoundingClientRect();
  return {
    fill: cs.backgroundColor, stroke: cs.borderTopColor, border: Number.parseFloat(cs.borderTopWidth) || 0,
    radius: Number.parseFloat(cs.borderTopLeftRadius) || 0, padX: Number.parseFloat(cs.paddingLeft) || 0,
    padBottom: Number.parseFloat(cs.paddingBottom) || 0, minWidth: Number.parseFloat(cs.minWidth) || 0, rect: r,
  };
}

// ---- what each legend shows ----
// {id, el, title: {text, font, top}, rowsTop, pitch, rows: [{swatch, text, font, meta, metaFont}]}
// or, for the gradient, {id, el, title, gradient: {...}}.

/** Top of an element in its box, as if the box were not scrolled. */
const topIn = (el, box) => el.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;

function titleOf(el, box) {
  return { text: textOf(el), font: fontOf(el), top: topIn(el, box), height: el.getBoundingClientRect().height };
}

function rowsOf(box, titleEl, rowEls, row) {
  const first = rowEls[0];
  const r0 = first.getBoundingClientRect();
  const cs = getComputedStyle(first);
  const pitch = rowEls.length > 1
    ? rowEls[1].getBoundingClientRect().top - r0.top
    : r0.height + (Number.parseFloat(cs.marginTop) || 0) + (Number.parseFloat(cs.marginBottom) || 0);
  return {
    el: box, title: titleOf(titleEl, box), rowsTop: topIn(first, box), rowHeight: r0.height, pitch: pitch || r0.height,
    rows: rowEls.map(row),
  };
}

function gradientLegend() {
  const box = $("ovGrad");
  if (!isShown(box)) return null;
  const bar = $("gradBar");
  const barCs = getComputedStyle(bar);
  const stops = (bar.style.backgroundImage || barCs.backgroundImage).match(/rgba?\([^)]*\)|#[0-9a-fA-F]{3,8}\b/g) ?? [];
  const labels = $("gradMinL").parentElement;
  return {
    id: "ovGrad", el: box, title: titleOf($("gradTitle"), box),
    gradient: {
      stops, top: topIn(bar, box), height: bar.getBoundingClientRect().height, radius: Number.parseFloat(barCs.borderTopLeftRadius) || 0,
      labelsTop: topIn(labels, box), labelsHeight: labels.getBoundingClientRect().height,
      min: textOf($("gradMinL")), max: textOf($("gradMaxL")), font: fontOf($("gradMinL")),
    },
  };
}

function classLegend() {
  const box = $("ovCluster");
  const rows = [...$("clLegend").querySelectorAll(".ci")];
  if (!isShown(box) || !rows.length) return null;
  return {
    id: "ovCluster",
    ...rowsOf(box, box.firstElementChild, rows, (row) => {
      const cb = row.querySelector(".cb");
      const label = cb.nextElementSibling ?? row;
      const r = cb.getBoundingClientRect();
      return { swatch: { kind: "box", fill: getComputedStyle(cb).backgroundColor, w: r.width, h: r.height, radius: Number.parseFloat(getComputedStyle(cb).borderTopLeftRadius) || 0 }, gap: 4, text: textOf(label), font: fontOf(label) };
    }),
  };
}

function areaLegend() {
  const box = $("studioAreaLegend");
  const rows = [...(box?.querySelectorAll("button") ?? [])];
  if (!isShown(box) || !rows.length) return null;
  return {
    id: "studioAreaLegend",
    ...rowsOf(box, box.querySelector("strong") ?? box.firstElementChild, rows, (row) => {
      const dot = row.querySelector(".dot");
      const label = row.querySelector(".label");
      const meta = row.querySelector(".meta");
      const r = dot.getBoundingClientRect();
      return {
        swatch: { kind: "dot", fill: getComputedStyle(dot).backgroundColor, w: r.width, h: r.height }, gap: SWATCH_GAP_PX, inset: Number.parseFloat(getComputedStyle(row).paddingLeft) || 0,
        text: textOf(label), font: fontOf(label), meta: textOf(meta), metaFont: meta && fontOf(meta),
      };
    }),
  };
}

function siteLegend() {
  const box = $("ovLegend");
  const rows = [...$("soLegendItems").querySelectorAll(".li")];
  if (!isShown(box) || !rows.length) return null;
  return {
    id: "ovLegend",
    ...rowsOf(box, box.firstElementChild, rows, (row) => {
      const symbol = row.querySelector("svg");
      const [name, count] = row.querySelectorAll("span");
      const r = symbol.getBoundingClientRect();
      return {
        swatch: { kind: "symbol", svg: symbol, w: r.width, h: r.height }, gap: SWATCH_GAP_PX,
        text: textOf(name), font: fontOf(name), meta: textOf(count), metaFont: count && fontOf(count),
      };
    }),
  };
}

// ---- drawing ----

function swatchSvg(s, x, cy) {
  const top = cy - s.h / 2;
  if (s.kind === "box") return `<rect x="${num(x)}" y="${num(top)}" width="${num(s.w)}" height="${num(s.h)}" rx="${num(s.radius)}"${paint("fill", s.fill)}/>`;
  if (s.kind === "dot") return `<circle cx="${num(x + s.w / 2)}" cy="${num(cy)}" r="${num(s.w / 2)}"${paint("fill", s.fill)}/>`;
  // The site symbol as the legend row draws it: its own small viewport.
  const path = s.svg.querySelector("path");
  const attrs = [...path.attributes].map((a) => ` ${a.name}="${escapeXmlAttr(a.value)}"`).join("");
  return `<svg x="${num(x)}" y="${num(top)}" width="${num(s.w)}" height="${num(s.h)}" viewBox="${escapeXmlAttr(s.svg.getAttribute("viewBox") ?? "")}" overflow="visible"><path${attrs}/></svg>`;
}

function frameSvg(look, w, h) {
  const b = look.border;
  return `<rect x="${num(b / 2)}" y="${num(b / 2)}" width="${num(w - b)}" height="${num(h - b)}" rx="${num(look.radius)}"${paint("fill", look.fill)}` +
    (b > 0 ? `${paint("stroke", look.stroke)} stroke-width="${num(b)}"` : "") + "/>";
}

/** A legend laid out at (0, 0): {w, h, body}, sizes in CSS pixels. */
function layOut(legend) {
  const look = boxLook(legend.el);
  const padX = look.padX + look.border;
  const title = legend.title;
  const parts = [];
  if (legend.gradient) {
    const g = legend.gradient;
    const w = look.rect.width;
    const h = g.labelsTop + g.labelsHeight + look.padBottom + look.border;
    const stops = g.stops.map((c, i) => `<stop offset="${num(i / Math.max(1, g.stops.length - 1))}"${paint("stop-color", c)}/>`).join("");
    parts.push(`<defs><linearGradient id="${GRADIENT_ID}" x1="0" y1="0" x2="1" y2="0">${stops}</linearGradient></defs>`);
    parts.push(frameSvg(look, w, h));
    parts.push(textSvg(fitText(title.text, title.font, w - 2 * padX), title.font, padX, title.top + title.height / 2, "start", title.text));
    parts.push(`<rect x="${num(padX)}" y="${num(g.top)}" width="${num(w - 2 * padX)}" height="${num(g.height)}" rx="${num(g.radius)}" fill="url(#${GRADIENT_ID})"/>`);
    const cy = g.labelsTop + g.labelsHeight / 2;
    parts.push(textSvg(g.min, g.font, padX, cy), textSvg(g.max, g.font, w - padX, cy, "end"));
    return { w, h, body: parts.join("") };
  }
  const rows = legend.rows.map((r) => {
    const text = fitText(r.text, r.font, MAX_TEXT_PX);
    const inset = r.inset ?? 0;
    const width = inset + r.swatch.w + r.gap + textWidth(text, r.font) + (r.meta ? SWATCH_GAP_PX + textWidth(r.meta, r.metaFont) : 0) + inset;
    return { ...r, fitted: text, width };
  });
  const titleText = fitText(title.text, title.font, MAX_TEXT_PX);
  const content = Math.max(textWidth(titleText, title.font), ...rows.map((r) => r.width));
  const w = Math.ceil(Math.max(look.minWidth, content + 2 * padX));
  const h = legend.rowsTop + (rows.length - 1) * legend.pitch + legend.rowHeight + look.padBottom + look.border;
  parts.push(frameSvg(look, w, h));
  parts.push(textSvg(titleText, title.font, padX, title.top + title.height / 2, "start", title.text));
  rows.forEach((r, i) => {
    const cy = legend.rowsTop + i * legend.pitch + legend.rowHeight / 2;
    const x = padX + (r.inset ?? 0);
    parts.push(swatchSvg(r.swatch, x, cy));
    parts.push(textSvg(r.fitted, r.font, x + r.swatch.w + r.gap, cy, "start", r.text));
    if (r.meta) parts.push(textSvg(r.meta, r.metaFont, w - padX - (r.inset ?? 0), cy, "end"));
  });
  return { w, h, body: parts.join("") };
}

/** Where the screen shows a legend: the corner of the map area nearest to its centre. */
function screenCorner(el, map) {
  const r = el.getBoundingClientRect();
  const vertical = (r.top + r.bottom) / 2 < map.top + map.height / 2 ? "t" : "b";
  return vertical + ((r.left + r.right) / 2 < map.left + map.width / 2 ? "l" : "r");
}

// ---- how much of a box the drawn units cover ----

/**
 * (box in image pixels) -> share of it under unit or territory fills, for
 * boxes inside `regions` (image pixels): only the units that reach into
 * one are drawn, the finest base map has thousands.
 */
function unitCoverage(engine, { width, height, viewBox }, regions) {
  const k = Math.min(1, MASK_PX / Math.max(width, height));
  const cw = Math.max(1, Math.round(width * k)), ch = Math.max(1, Math.round(height * k));
  const canvas = document.createElement("canvas");
  canvas.width = cw;
  canvas.height = ch;
  const ctx = canvas.getContext("2d", { willReadFrequently: true });
  const [vx, vy, vw] = viewBox;
  const f = (k * width) / vw;
  ctx.setTransform(f, 0, 0, f, -vx * f, -vy * f);
  const upp = vw / width;
  const near = regions.map((r) => [vx + r[0] * upp, vy + r[1] * upp, vx + r[2] * upp, vy + r[3] * upp]);
  const reaches = (x0, y0, x1, y1) => near.some((r) => x0 < r[2] && x1 > r[0] && y0 < r[3] && y1 > r[1]);
  const fill = (p) => {
    const d = p?.getAttribute("d");
    if (d) ctx.fill(new Path2D(d), "evenodd");
  };
  const base = engine.base;
  const b = base?.bbox;
  for (let g = 0; g < (base?.count ?? 0); g++) {
    if (reaches(b[4 * g], b[4 * g + 1], b[4 * g + 2], b[4 * g + 3])) fill(engine.pathOf(base.keys[g]));
  }
  for (const [key, t] of engine.territories()) if (reaches(...t.bbox)) fill(engine.pathOf(key));
  const alpha = ctx.getImageData(0, 0, cw, ch).data;
  // Summed-area table: any box's sum in four reads.
  const sums = new Float64Array((cw + 1) * (ch + 1));
  for (let y = 0; y < ch; y++) {
    let row = 0;
    for (let x = 0; x < cw; x++) {
      row += alpha[4 * (y * cw + x) + 3] / 255;
      sums[(y + 1) * (cw + 1) + x + 1] = sums[y * (cw + 1) + x + 1] + row;
    }
  }
  const at = (x, y) => sums[y * (cw + 1) + x];
  return (box) => {
    const x0 = Math.max(0, Math.min(cw, Math.floor(box[0] * k))), x1 = Math.max(0, Math.min(cw, Math.ceil(box[2] * k)));
    const y0 = Math.max(0, Math.min(ch, Math.floor(box[1] * k))), y1 = Math.max(0, Math.min(ch, Math.ceil(box[3] * k)));
    const area = (x1 - x0) * (y1 - y0);
    return area ? (at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0)) / area : 0;
  };
}

/**
 * The legends the screen shows, as SVG elements in CSS pixels of the map
 * element, for `mapSvgDocument`'s overlay; "" when none is shown.
 * @param {object} engine the engine object (its map element, view and unit groups)
 * @param {{width: number, height: number, viewBox: number[]}} frame
 */
export function legendOverlay(engine, frame) {
  const legends = [gradientLegend(), classLegend(), areaLegend(), siteLegend()].filter(Boolean);
  if (!legends.length) return "";
  const map = engine.svg.getBoundingClientRect();
  const { width, height } = frame;
  const laid = legends.map((legend) => {
    const l = layOut(legend);
    // A legend taller or wider than the image is drawn smaller to fit.
    const scale = Math.min(1, (width - 2 * LEGEND_MARGIN_PX) / l.w, (height - 2 * LEGEND_MARGIN_PX) / l.h);
    return { ...l, id: legend.id, scale: Math.max(0.05, scale), corner: screenCorner(legend.el, map) };
  });
  const sizes = laid.map((l) => ({ w: l.w * l.scale, h: l.h * l.scale, corner: l.corner }));
  // Every box a legend may take lies within the biggest legend's box at a corner.
  const reach = { w: Math.max(...sizes.map((z) => z.w)), h: Math.max(...sizes.map((z) => z.h)) };
  const regions = CORNERS.map((c) => cornerBox(c, reach.w, reach.h, width, height, LEGEND_MARGIN_PX));
  const spots = placeLegends(sizes, { width, height, margin: LEGEND_MARGIN_PX, coverage: unitCoverage(engine, frame, regions) });
  return laid.map((l, i) => {
    const [x, y] = spots[i].box;
    const scaled = l.scale < 1 ? ` scale(${num(l.scale)})` : "";
    return `<g class="legend" data-legend="${l.id}" data-corner="${spots[i].corner}" transform="translate(${num(x)} ${num(y)})${scaled}"` +
      ` stroke="none" opacity="1" letter-spacing="normal" dominant-baseline="auto">${l.body}</g>`;
  }).join("");
}
