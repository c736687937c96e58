// Sites on the map: one `soSym` element per drawn site (its symbol as a
// child path) in the top group, its radius circle in the circle group and
// its label as SVG text. Elements are kept per site and rebuilt only when
// the site or its group changed, so a commit touches what it changed.
//
// Symbols and labels keep their size on the screen: each symbol is scaled
// by the view's map units per pixel at its site, each label stands at its
// site set off by screen pixels in map units, and the top group's font
// size is 10 screen pixels in map units. A zoom rewrites these. Nothing is
// sized in em or percent: browsers lay out every element with such a
// length anew at each move of the view (thousands of labels per frame of
// a drag), while lengths in plain units stay laid out.
import { unproject } from "../../geo/codec.js";
import { symbolPath, symbolReach, sitePoint, radiusCircle } from "./site-geometry.js";
import { SVG_NS } from "../../common/dom.js";
import { labelSides, MAX_LAID_OUT } from "./site-label-layout.js";

// Screen pixels per em of the sites' group, and the labels' size.
const EM_PX = 10;
const LABEL_PX = 11;

function el(name, attrs) {
  const e = document.createElementNS(SVG_NS, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  return e;
}

const num = (v) => String(Math.round(v * 1000) / 1000);
// Scale factors keep their digits at every zoom (a fraction of a unit deep in).
const factor = (v) => String(Number(v.toPrecision(6)));

// One symbol per group, cloned for each of its sites: thousands of sites
// cost a clone each instead of building and parsing the shape anew. A
// group at the site's place holds the `soSym` element, whose shape is its
// direct child path (the shell's highlight scales that path).
function symbolModel(group) {
  const sym = el("g", { class: "soSym", cursor: "pointer" });
  sym.append(el("path", {
    d: symbolPath(group.symbol, group.groesse), fill: group.farbe, "fill-rule": "evenodd",
    stroke: "#ffffff", "stroke-opacity": "0.9", "stroke-width": "1.2", "stroke-linejoin": "round",
  }), document.createElementNS(SVG_NS, "title"));
  const at = el("g", {});
  at.append(sym);
  return at;
}

// Where a site's label stands beside its point, in screen pixels.
function labelOffset(e) {
  const dx = e.reach + 4;
  return [e.side === "left" ? -dx : dx, 0.35 * LABEL_PX - e.lift];
}

/** Puts a drawn site's symbol and label at their screen size for `scale` map units per pixel. */
function placeAtScale(e, scale) {
  e.sym.setAttribute("transform", `translate(${num(e.x)} ${num(e.y)}) scale(${factor(scale)})`);
  if (!e.label) return;
  const [dx, dy] = labelOffset(e);
  e.label.setAttribute("dx", num(dx * scale));
  e.label.setAttribute("dy", num(dy * scale));
}

/** A drawn site's elements, its symbol cloned from its group's model in `models`. */
function buildSite({ site, group, x, y, labelText, tip, models, scale }) {
  let model = models.get(group);
  if (!model) models.set(group, (model = symbolModel(group)));
  const sym = model.cloneNode(true);
  sym.firstChild.setAttribute("data-id", String(site.id));
  sym.firstChild.lastChild.textContent = tip;
  let label = null;
  if (labelText) {
    label = el("text", { x: num(x), y: num(y) });
    label.textContent = labelText;
  }
  let circle = null;
  if (site.radius) {
    const [lon, lat] = site.lon !== null ? [site.lon, site.lat] : unproject(x, y);
    circle = el("path", { d: radiusCircle(lon, lat, site.radius).d, fill: group.farbe, "fill-opacity": "0.12", stroke: group.farbe, "stroke-opacity": "0.85", "stroke-width": "1.5", "vector-effect": "non-scaling-stroke" });
  }
  const lift = group.symbol === "pin" ? 1.7 * group.groesse : 0;
  const e = { site, group, x, y, sym, label, circle, reach: symbolReach(group.symbol, group.groesse), lift, side: "right", widthPx: 0 };
  if (scale) placeAtScale(e, scale);
  return e;
}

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
  followBackground(engine.svg, lblG);

  // site id -> {site, group, x, y, sym (the symbol's place), label, circle, reach, lift, side, widthPx}
  let drawn = new Map();
  let scale = 0;
  // group -> its symbol model, for the groups of the last rendering
  let models = new Map();

  const build = (site, group, x, y) => buildSite({ site, group, x, y, labelText: on.label(site), tip: on.tip(site, group), models, scale });

  // ---- labels that would run into each other (site-label-layout.js) ----
  function placeLabels() {
    if (lblG.style.display === "none" || !scale) return;
    const shown = [...drawn.values()].filter((e) => e.label);
    // Too many to lay out: each stands right of its symbol, unmeasured.
    const sides = shown.length > MAX_LAID_OUT ? shown.map(() => "right") : labelSides(measured(shown));
    shown.forEach((e, i) => setSide(e, sides[i]));
  }

  function measured(shown) {
    for (const e of shown) {
      // The width on the screen stays the same at every zoom: measured once.
      if (!e.widthPx && e.label.isConnected) e.widthPx = e.label.getComputedTextLength() / scale;
    }
    return shown.map((e) => ({ x: e.x / scale, y: e.y / scale, w: e.widthPx, h: LABEL_PX * 1.2, reach: e.reach }));
  }

  function setSide(e, side) {
    if (side === e.side) return;
    e.side = side;
    placeAtScale(e, scale);
    if (side === "left") e.label.setAttribute("text-anchor", "end");
    else e.label.removeAttribute("text-anchor");
    if (side === "none") e.label.setAttribute("visibility", "hidden");
    else e.label.removeAttribute("visibility");
  }

  /** Draws the sites of a map state; unchanged sites keep their elements. */
  function render(state) {
    const groups = new Map(state.gruppen.map((g) => [g.id, g]));
    models = new Map([...models].filter(([g]) => groups.get(g.id) === g));
    const next = new Map();
    const syms = [], labels = [], circles = [];
    for (const site of state.orte) {
      const group = groups.get(site.g);
      if (!group?.sichtbar) continue;
      let e = drawn.get(site.id);
      if (!e || e.site !== site || e.group !== group) {
        const p = sitePoint(site, engine.geo);
        if (!p) continue;
        e = build(site, group, p[0], p[1]);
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

  /** The view's map units per pixel changed (zoom). */
  function setScale(unitsPerPx) {
    if (unitsPerPx === scale) return;
    scale = unitsPerPx;
    top.setAttribute("font-size", num(EM_PX * scale));
    for (const e of drawn.values()) placeAtScale(e, scale);
    placeLabels();
  }

  bindSymbolClicks(symG, engine, on);
  return { render, setScale };
}

// Labels read as light text with a dark halo on the dark background and
// the other way round on the light ones; the background is the map's
// data-bg attribute, whoever sets it.
const LABEL_INK = { dark: ["#ffffff", "#0d141c"], white: ["#1b2430", "#ffffff"], paper: ["#2a2418", "#fbf7ee"] };
function followBackground(svg, lblG) {
  const follow = () => {
    const [fill, halo] = LABEL_INK[svg.getAttribute("data-bg")] ?? LABEL_INK.dark;
    lblG.setAttribute("fill", fill);
    lblG.setAttribute("stroke", halo);
  };
  new MutationObserver(follow).observe(svg, { attributes: true, attributeFilter: ["data-bg"] });
  follow();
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

// Target and bubbling phase on the map's own child: the shell's capture
// listeners on the map still see the event first.
function bindSymbolClicks(symG, engine, on) {
  const idOf = (ev) => {
    const sym = ev.target.closest?.(".soSym");
    return sym ? Number(sym.getAttribute("data-id")) : null;
  };
  symG.addEventListener("click", (ev) => {
    const id = idOf(ev);
    if (id !== null && engine.tool !== "standort") on.pick(id);
  });
  symG.addEventListener("dblclick", (ev) => {
    const id = idOf(ev);
    if (id !== null && engine.tool !== "standort") on.open(id);
  });
}
