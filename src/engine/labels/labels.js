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
import { setLabelPosition } from "../state/index.js";
import { placeLabels } from "./label-placement.js";
import { sitePoint, symbolBox } from "../sites/site-geometry.js";
import { symbolObstacles } from "./label-anchors.js";
import { createAnchors, labelCandidates } from "./label-candidates.js";
import { textElement, styleLabelGroup } from "./label-elements.js";
import { bindLabelDrag } from "./label-drag.js";
import { bindLabelControls, labelControlsFromState } from "./label-controls.js";

export const MAX_SHOWN = 1500;
const RECULL_DELAY_MS = 120;

/** The site symbols labels keep clear of: each drawn site's place in map units and its symbol's box in pixels. */
function siteSymbols(st, geo) {
  const groups = new Map(st.gruppen.map((g) => [g.id, g]));
  const symbols = [];
  for (const site of st.orte) {
    const group = groups.get(site.g);
    const p = group?.sichtbar ? sitePoint(site, geo) : null;
    if (p) symbols.push({ x: p[0], y: p[1], box: symbolBox(group.symbol, group.groesse) });
  }
  return symbols;
}

// Recomputes a value only when one of its inputs is another object than before.
function memo(inputs, compute) {
  let from = null;
  let value;
  return {
    /** @returns {boolean} whether the value was computed anew */
    update() {
      const now = inputs();
      if (from && now.every((v, i) => v === from[i])) return false;
      from = now;
      value = compute(...now);
      return true;
    },
    get value() {
      return value;
    },
  };
}

export function installLabels(engine) {
  const group = engine.groups.labels;
  const anchors = createAnchors(engine.geo);
  const candidates = memo(
    () => {
      const st = engine.state;
      return [engine.base, engine.territories(), st.flaechen, st.gebiete, st.beschriftung, st.beschriftungPos];
    },
    (base, shown) => labelCandidates(engine.state, base, shown, anchors),
  );
  const symbols = memo(
    () => [engine.state.orte, engine.state.gruppen],
    () => siteSymbols(engine.state, engine.geo),
  );
  // New symbols matter only where there are labels to move aside.
  const symbolsChanged = () => symbols.update() && candidates.value.length > 0;

  let fontSizeText = "";
  function scaleToView() {
    const text = (engine.state.beschriftung.groesse * engine.view.scale).toFixed(2);
    if (text === fontSizeText) return;
    fontSizeText = text;
    group.setAttribute("font-size", text);
  }

  function render() {
    candidates.update();
    symbolsChanged();
    styleLabelGroup(group, engine.state.beschriftung);
    scaleToView();
    const v = engine.view;
    const obstacles = symbolObstacles(symbols.value, v.box, v.scale);
    const placed = placeLabels(candidates.value, { box: v.box, unitsPerPx: v.scale, fontPx: engine.state.beschriftung.groesse, limit: MAX_SHOWN, obstacles });
    const fragment = document.createDocumentFragment();
    for (const c of placed) fragment.appendChild(textElement(c));
    group.replaceChildren(fragment);
  }

  /** Renders when something the labels show has changed. */
  function renderIfChanged() {
    const labelsChanged = candidates.update();
    if (symbolsChanged() || labelsChanged) render();
  }

  const drag = bindLabelDrag({
    group,
    toMap(e) {
      const r = engine.svg.getBoundingClientRect();
      return engine.view.toMap(e.clientX - r.left, e.clientY - r.top);
    },
    onMoved: (key, x, y) => engine.commit(setLabelPosition(engine.state, key, x, y)),
    onCancelled: render,
  });
  let recullTimer = 0;
  engine.on("view", () => {
    scaleToView();
    if (drag.active() || !candidates.value?.length) return;
    clearTimeout(recullTimer);
    recullTimer = setTimeout(render, RECULL_DELAY_MS);
  });
  engine.on("drawn", renderIfChanged);
  engine.on("state", ({ whole }) => {
    if (whole) labelControlsFromState(engine.state.beschriftung);
    renderIfChanged();
  });
  bindLabelControls(engine);
}
