// Labels on the map (panel "Beschriftung"): name, value and description of
// every drawn unit and territory, at the unit's label point or where the
// user dragged it (the map state keeps moved positions). All label texts
// are text nodes: names and descriptions come from users and imports.
//
// The labels sit in one group whose font size is the label size in screen
// pixels times the view's map units per pixel: a zoom rewrites that one
// attribute, and everything inside is measured in em of it.
//
// The finest base map has thousands of units: only labels inside the view
// whose unit is big enough on the screen to carry them, and that do not
// cover another label, are made (label-placement.js), at most MAX_SHOWN,
// chosen again once the view has settled. No label is drawn under a site
// symbol: it moves aside or is left out.
import { unitData, territoryData, setLabelPosition, resetLabelPositions, snapToRange, RANGES } from "../state/index.js";
import { labelLines } from "./label-text.js";
import { placeLabels, LINE_EM } from "./label-placement.js";
import { sitePoint, symbolBox } from "../sites/site-geometry.js";
import { $, SVG_NS } from "../../common/dom.js";
import { NO_LABEL_MOVED, LABELS_RESET } from "./texts.js";
import { ringAreas, largestMember, haloFor, symbolObstacles } from "./label-anchors.js";

const G = globalThis;

export const MAX_SHOWN = 1500;
const RECULL_DELAY_MS = 120;

export function installLabels(engine) {
  const group = engine.groups.labels;
  const geo = engine.geo;
  let areas = null;
  const anchorCache = new WeakMap(); // base map or territory members -> anchors

  /** The label point of the largest postal-code area among the members. */
  function anchorOf(members, from, to) {
    // Worked out once, the first time a label needs it.
    areas ??= ringAreas(geo);
    const best = largestMember(members, from, to, areas);
    return [geo.labelX[best], geo.labelY[best]];
  }

  function baseAnchors(base) {
    let a = anchorCache.get(base);
    if (!a) {
      a = new Int32Array(2 * base.count);
      for (let g = 0; g < base.count; g++) {
        const [x, y] = anchorOf(base.members, base.memberStart[g], base.memberStart[g + 1]);
        a[2 * g] = x;
        a[2 * g + 1] = y;
      }
      anchorCache.set(base, a);
    }
    return a;
  }

  function territoryAnchor(members) {
    let a = anchorCache.get(members);
    if (!a) {
      a = anchorOf(members, 0, members.length);
      anchorCache.set(members, a);
    }
    return a;
  }

  // ---- the labels the state asks for ----
  // {key, lines, x, y, w, h (the unit's box), pinned: moved or a territory}
  let candidates = [];
  let builtFrom = null;

  function buildCandidates() {
    const st = engine.state;
    const base = engine.base;
    const shown = engine.territories();
    const from = [st.flaechen, st.gebiete, st.beschriftung, st.beschriftungPos, base, shown];
    if (builtFrom && from.every((v, i) => v === builtFrom[i])) return false;
    builtFrom = from;
    candidates = [];
    const show = st.beschriftung;
    if (!base || !(show.gebiet || show.wert || show.beschreibung)) return true;
    const needData = show.wert || show.beschreibung;
    const anchors = baseAnchors(base);
    const pos = st.beschriftungPos;
    for (let g = 0; g < base.count; g++) {
      const key = base.keys[g];
      const d = needData ? unitData(st, key, base.plzLists[g]) : null;
      const lines = labelLines(show, base.names[g], d?.wert, d?.beschreibung);
      if (!lines.length) continue;
      const moved = pos[key];
      const b = base.bbox;
      candidates.push({
        key, lines, pinned: !!moved,
        x: moved ? moved[0] : anchors[2 * g], y: moved ? moved[1] : anchors[2 * g + 1],
        w: b[4 * g + 2] - b[4 * g], h: b[4 * g + 3] - b[4 * g + 1],
      });
    }
    for (const [key, s] of shown) {
      const d = needData ? territoryData(st, s.territory, base) : null;
      const lines = labelLines(show, s.territory.name, d?.wert, d?.beschreibung);
      if (!lines.length) continue;
      const moved = pos[key];
      const [x, y] = moved ?? territoryAnchor(s.members);
      candidates.push({ key, lines, pinned: true, x, y, w: s.bbox[2] - s.bbox[0], h: s.bbox[3] - s.bbox[1] });
    }
    return true;
  }

  // ---- the site symbols labels keep clear of ----
  // {x, y, box} per drawn site: its place in map units, its symbol's box in pixels.
  let symbols = [];
  let symbolsFrom = null;

  function buildSymbols() {
    const st = engine.state;
    const from = [st.orte, st.gruppen];
    if (symbolsFrom && from.every((v, i) => v === symbolsFrom[i])) return false;
    symbolsFrom = from;
    const groups = new Map(st.gruppen.map((g) => [g.id, g]));
    symbols = [];
    for (const site of st.orte) {
      const group = groups.get(site.g);
      const p = group?.sichtbar ? sitePoint(site, geo) : null;
      if (p) symbols.push({ x: p[0], y: p[1], box: symbolBox(group.symbol, group.groesse) });
    }
    return candidates.length > 0;
  }

  /** The candidates that get a label in the current view. */
  function visibleCandidates() {
    const v = engine.view;
    const box = v.box;
    const obstacles = symbolObstacles(symbols, box, v.scale);
    return placeLabels(candidates, { box, unitsPerPx: v.scale, fontPx: engine.state.beschriftung.groesse, limit: MAX_SHOWN, obstacles });
  }

  function textElement(c) {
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

  function applyStyle() {
    const b = engine.state.beschriftung;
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
    scaleToView();
  }

  let fontSizeText = "";
  function scaleToView() {
    const text = (engine.state.beschriftung.groesse * engine.view.scale).toFixed(2);
    if (text === fontSizeText) return;
    fontSizeText = text;
    group.setAttribute("font-size", text);
  }

  function render() {
    buildCandidates();
    buildSymbols();
    applyStyle();
    const fragment = document.createDocumentFragment();
    for (const c of visibleCandidates()) fragment.appendChild(textElement(c));
    group.replaceChildren(fragment);
  }

  /** Renders when something the labels show has changed. */
  function renderIfChanged() {
    const labelsChanged = buildCandidates();
    if (buildSymbols() || labelsChanged) render();
  }

  let drag = null;
  let recullTimer = 0;
  engine.on("view", () => {
    scaleToView();
    if (drag || !candidates.length) return;
    clearTimeout(recullTimer);
    recullTimer = setTimeout(render, RECULL_DELAY_MS);
  });
  engine.on("drawn", renderIfChanged);
  engine.on("state", ({ whole }) => {
    if (whole) controlsFromState();
    renderIfChanged();
  });

  // ---- dragging a label ----
  // The press is taken on the label and goes no further, so the map does
  // not pan; the pointer is captured by the label until it is released.
  const local = (e) => {
    const r = engine.svg.getBoundingClientRect();
    return engine.view.toMap(e.clientX - r.left, e.clientY - r.top);
  };

  group.addEventListener("pointerdown", (e) => {
    const t = e.target.closest?.("text[data-label]");
    // A deliverable shows the labels where the baked state has them.
    if (!t || e.button !== 0 || document.body.classList.contains("viewer")) return;
    e.stopPropagation();
    const [mx, my] = local(e);
    const x = Number(t.getAttribute("x")), y = Number(t.getAttribute("y"));
    drag = { t, id: e.pointerId, dx: x - mx, dy: y - my, x, y, moved: false };
    t.setPointerCapture(e.pointerId);
  });
  group.addEventListener("pointermove", (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    e.stopPropagation();
    const [mx, my] = local(e);
    drag.x = mx + drag.dx;
    drag.y = my + drag.dy;
    drag.moved = true;
    drag.t.setAttribute("x", String(drag.x));
    drag.t.setAttribute("y", String(drag.y));
    for (const span of drag.t.children) span.setAttribute("x", String(drag.x));
  });
  function endDrag(e, apply) {
    if (!drag || e.pointerId !== drag.id) return;
    e.stopPropagation();
    const d = drag;
    drag = null;
    if (d.t.hasPointerCapture?.(e.pointerId)) d.t.releasePointerCapture(e.pointerId);
    if (!d.moved) return;
    const key = d.t.getAttribute("data-label");
    if (apply) engine.commit(setLabelPosition(engine.state, key, d.x, d.y));
    else render();
  }
  group.addEventListener("pointerup", (e) => endDrag(e, true));
  group.addEventListener("pointercancel", (e) => endDrag(e, false));

  // ---- controls ----
  const on = (id, type, fn) => $(id).addEventListener(type, fn);
  function setLabels(patch) {
    engine.commit({ ...engine.state, beschriftung: { ...engine.state.beschriftung, ...patch } });
  }
  on("lblGebiet", "change", () => setLabels({ gebiet: $("lblGebiet").checked }));
  on("lblWert", "change", () => setLabels({ wert: $("lblWert").checked }));
  on("lblBeschr", "change", () => setLabels({ beschreibung: $("lblBeschr").checked }));
  on("lblHalo", "change", () => setLabels({ kontur: $("lblHalo").checked }));
  const sizeChanged = () => {
    const groesse = snapToRange(Number($("lblSize").value), RANGES.lblSize);
    $("lblSizev").textContent = String(groesse);
    if (groesse !== engine.state.beschriftung.groesse) setLabels({ groesse });
  };
  on("lblSize", "input", sizeChanged);
  on("lblSize", "change", sizeChanged);
  const colourChanged = () => setLabels({ farbe: $("lblColor").value });
  on("lblColor", "input", colourChanged);
  on("lblColor", "change", colourChanged);
  on("btnLblReset", "click", () => {
    if (!Object.keys(engine.state.beschriftungPos).length) {
      G.k(NO_LABEL_MOVED);
      return;
    }
    engine.commit(resetLabelPositions(engine.state));
    G.k(LABELS_RESET);
  });

  function controlsFromState() {
    const b = engine.state.beschriftung;
    $("lblGebiet").checked = b.gebiet;
    $("lblWert").checked = b.wert;
    $("lblBeschr").checked = b.beschreibung;
    $("lblHalo").checked = b.kontur;
    $("lblSize").value = String(b.groesse);
    $("lblSizev").textContent = String(b.groesse);
    $("lblColor").value = b.farbe;
  }
}
