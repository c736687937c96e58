// Sites on the map: one `soSym` element per drawn site (its symbol as a
// child path) in the top group, its radius circle in the circle group and
// its label as SVG text. Elements are kept per site and rebuilt only when
// the site or its group changed, so a commit touches what it changed.
//
// Symbols and labels keep their size on the screen while the drawing stays
// untouched by a zoom: the top group's font size is 10 screen pixels in map
// units, the one attribute a zoom rewrites; every symbol is a nested
// viewport sized in em, placed at its site, and labels are sized in em too.
import { unproject } from "../../geo/codec.js";
import { symbolPath, symbolReach, sitePoint, radiusCircle } from "./site-geometry.js";
import { SVG_NS } from "../../common/dom.js";
import { labelSides } from "./site-label-layout.js";

// Screen pixels per em of the sites' group, and the labels' size.
const EM_PX = 10;
const LABEL_PX = 11;

function el(name, attrs) {
  const e = document.createElementNS(SVG_NS, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  return e;
}

const num = (v) => String(Math.round(v * 1000) / 1000);
const em = (px) => num(px / EM_PX) + "em";

/**
 * @param {object} engine the engine object of main.js
 * @param {object} on
 * @param {(id: number) => void} on.pick a click on a site symbol (no placement tool)
 * @param {(id: number) => void} on.open a double click on a site symbol
 * @param {(site: object) => string} on.label the label text of a site ("" for none)
 * @param {(site: object, group: object) => string} on.tip the symbol's tooltip
 */
export function createSiteDrawing(engine, on) {
  const circlesG = engine.groups.circles;
  circlesG.setAttribute("pointer-events", "none");
  const top = engine.groups.sites;
  const symG = el("g", { class: "soSyms" });
  const lblG = el("g", {
    class: "soLbls", "pointer-events": "none", "font-size": num(LABEL_PX / EM_PX) + "em", fill: "#ffffff", stroke: "#0d141c",
    "stroke-opacity": "0.85", "stroke-width": "0.27em", "stroke-linejoin": "round", "paint-order": "stroke", "font-weight": "600",
  });
  top.append(symG, lblG);

  // Labels read as light text with a dark halo on the dark background and
  // the other way round on the light ones; the background is the map's
  // data-bg attribute, whoever sets it.
  const LABEL_INK = { dark: ["#ffffff", "#0d141c"], white: ["#1b2430", "#ffffff"], paper: ["#2a2418", "#fbf7ee"] };
  function followBackground() {
    const [fill, halo] = LABEL_INK[engine.svg.getAttribute("data-bg")] ?? LABEL_INK.dark;
    lblG.setAttribute("fill", fill);
    lblG.setAttribute("stroke", halo);
  }
  new MutationObserver(followBackground).observe(engine.svg, { attributes: true, attributeFilter: ["data-bg"] });
  followBackground();

  // site id -> {site, group, x, y, sym, label, circle}
  let drawn = new Map();
  let scale = 0;

  function build(site, group, x, y, labelText) {
    // The symbol is a nested viewport sized in em with its shape as a
    // direct child path (the shell's highlight scales that path), held by
    // a group at the site's place.
    const r = Math.ceil(2.8 * group.groesse + 2);
    const box = el("svg", {
      class: "soSym", "data-id": site.id, x: em(-r), y: em(-r), width: em(2 * r), height: em(2 * r),
      viewBox: `${-r} ${-r} ${2 * r} ${2 * r}`, overflow: "visible", cursor: "pointer",
    });
    box.append(el("path", {
      d: symbolPath(group.symbol, group.groesse), fill: group.farbe, "fill-rule": "evenodd",
      stroke: "#ffffff", "stroke-opacity": "0.9", "stroke-width": "1.2", "stroke-linejoin": "round",
    }));
    const title = document.createElementNS(SVG_NS, "title");
    title.textContent = on.tip(site, group);
    box.append(title);
    const sym = el("g", { transform: `translate(${num(x)} ${num(y)})` });
    sym.append(box);
    let label = null;
    const reach = symbolReach(group.symbol, group.groesse);
    if (labelText) {
      const lift = group.symbol === "pin" ? 1.7 * group.groesse : 0;
      label = el("text", { x: num(x), y: num(y), dx: num((reach + 4) / LABEL_PX) + "em", dy: num(0.35 - lift / LABEL_PX) + "em" });
      label.textContent = labelText;
    }
    let circle = null;
    if (site.radius) {
      const [lon, lat] = site.lon !== null ? [site.lon, site.lat] : unproject(x, y);
      circle = el("path", { d: radiusCircle(lon, lat, site.radius).d, fill: group.farbe, "fill-opacity": "0.12", stroke: group.farbe, "stroke-opacity": "0.85", "stroke-width": "1.5", "vector-effect": "non-scaling-stroke" });
    }
    return { site, group, x, y, sym, label, circle, reach, side: "right", widthPx: 0 };
  }

  // ---- labels that would run into each other (site-label-layout.js) ----
  function placeLabels() {
    if (lblG.style.display === "none" || !scale) return;
    const shown = [...drawn.values()].filter((e) => e.label);
    for (const e of shown) {
      // The width on the screen stays the same at every zoom: measured once.
      if (!e.widthPx && e.label.isConnected) e.widthPx = e.label.getComputedTextLength() / scale;
    }
    const sides = labelSides(shown.map((e) => ({ x: e.x / scale, y: e.y / scale, w: e.widthPx, h: LABEL_PX * 1.2, reach: e.reach })));
    shown.forEach((e, i) => {
      const side = sides[i];
      if (side === e.side) return;
      e.side = side;
      const dx = (e.reach + 4) / LABEL_PX;
      e.label.setAttribute("dx", num(side === "left" ? -dx : dx) + "em");
      if (side === "left") e.label.setAttribute("text-anchor", "end");
      else e.label.removeAttribute("text-anchor");
      if (side === "none") e.label.setAttribute("visibility", "hidden");
      else e.label.removeAttribute("visibility");
    });
  }

  /** Draws the sites of a map state; unchanged sites keep their elements. */
  function render(state) {
    const groups = new Map(state.gruppen.map((g) => [g.id, g]));
    const next = new Map();
    const syms = [], labels = [], circles = [];
    for (const site of state.orte) {
      const group = groups.get(site.g);
      if (!group?.sichtbar) continue;
      let e = drawn.get(site.id);
      if (!e || e.site !== site || e.group !== group) {
        const p = sitePoint(site, engine.geo);
        if (!p) continue;
        e = build(site, group, p[0], p[1], on.label(site));
      }
      next.set(site.id, e);
      syms.push(e.sym);
      if (e.label) labels.push(e.label);
      if (e.circle) circles.push(e.circle);
    }
    drawn = next;
    sameChildren(symG, syms);
    sameChildren(lblG, labels);
    sameChildren(circlesG, circles);
    lblG.style.display = state.standortAnzeige.beschriftung ? "" : "none";
    placeLabels();
  }

  // Puts the children into the order of `els` with as few moves as the
  // change needs: an edit of one group moves only that group's elements.
  function sameChildren(parent, els) {
    const want = new Set(els);
    for (const c of [...parent.children]) if (!want.has(c)) c.remove();
    let at = parent.firstElementChild;
    for (const e of els) {
      if (at === e) at = at.nextElementSibling;
      else parent.insertBefore(e, at);
    }
  }

  /** The view's map units per pixel changed (zoom): one attribute. */
  function setScale(unitsPerPx) {
    if (unitsPerPx === scale) return;
    scale = unitsPerPx;
    top.setAttribute("font-size", num(EM_PX * scale));
    placeLabels();
  }

  const idOf = (ev) => {
    const sym = ev.target.closest?.(".soSym");
    return sym ? Number(sym.getAttribute("data-id")) : null;
  };
  // Target and bubbling phase on the map's own child: the shell's capture
  // listeners on the map still see the event first.
  symG.addEventListener("click", (ev) => {
    const id = idOf(ev);
    if (id !== null && engine.tool !== "standort") on.pick(id);
  });
  symG.addEventListener("dblclick", (ev) => {
    const id = idOf(ev);
    if (id !== null && engine.tool !== "standort") on.open(id);
  });

  return { render, setScale };
}
