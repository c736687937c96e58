// The colour modes of the panel "Farben & Optik": single colours, a value
// gradient and value classes. One fill colours every unit and territory
// path from the map state; the controls write the state and follow it; the
// two legends (ovGrad, ovCluster) show the current scale.
//
// The gradient's automatic ends and the class colours depend on every
// value shown, so the fill reads a scale worked out once per state and
// drawn map. Every drawing is painted whole; when a change moves the scale
// itself (a new end, other bounds), every path is painted again; a change
// that leaves it alone repaints only what the change names.
import { territoryIdOfKey, unitData, territoryData } from "../state/index.js";
import { gradientMixer, gradientEnds, gradientPosition, classColours, classOf, equalBounds, quantileBounds } from "../state/colour-scale.js";
import { createLegends } from "./colour-legends.js";
import { createClassRows } from "./colour-class-rows.js";
import {
  bindFillControls, bindGradientControls, bindClassControls, colourControlsFromState, showModeBlock,
} from "./colour-controls.js";

/** Each class's own colour, else its step along the gradient's two colours. */
function classColoursOf(st) {
  const derived = classColours(st.verlauf.von, st.verlauf.bis, st.klassen.anzahl);
  return derived.map((c, i) => st.klassen.farben[i] ?? c);
}

// A unit's value: its own entry's, else what its postal codes hold.
function unitValue(st, base, g) {
  const own = st.flaechen[base.keys[g]];
  return own ? own.wert : unitData(st, base.keys[g], base.plzLists[g]).wert;
}

/** Unit and territory key -> value, of the drawn map. */
function valuesOf(st, base, shown) {
  const out = new Map();
  if (!base) return out;
  for (let g = 0; g < base.count; g++) {
    const w = unitValue(st, base, g);
    if (w !== null) out.set(base.keys[g], w);
  }
  for (const [key, s] of shown) {
    const w = territoryData(st, s.territory, base).wert;
    if (w !== null) out.set(key, w);
  }
  return out;
}

// The members the scale is made of: a change elsewhere (sites, labels,
// lines) keeps it, rather than reading every unit's data again.
const scaleInputs = (st) => [st.flaechen, st.gebiete, st.farbmodus, st.verlauf, st.klassen];

/**
 * The values of the drawn units and territories (`base`, and `shown`:
 * "G:<id>" -> {territory}) under state `st`, and what the colour mode makes
 * of them: `previous` itself while the drawing and the members it was made
 * of are the same. Its signature names what a painted map shows of it.
 */
export function scaleOf(previous, st, base, shown) {
  const inputs = scaleInputs(st);
  if (previous && previous.base === base && previous.shown === shown && inputs.every((v, i) => v === previous.inputs[i])) return previous;
  const next = { inputs, base, shown, values: st.farbmodus === "einzel" ? new Map() : valuesOf(st, base, shown), mode: st.farbmodus };
  const values = [...next.values.values()];
  if (st.farbmodus === "verlauf") {
    next.ends = gradientEnds(values, st.verlauf);
    next.mix = gradientMixer(st.verlauf.von, st.verlauf.bis);
    next.signature = JSON.stringify(["verlauf", st.verlauf.von, st.verlauf.bis, next.ends]);
  } else if (st.farbmodus === "cluster") {
    next.colours = classColoursOf(st);
    next.signature = JSON.stringify(["cluster", st.klassen.grenzen, next.colours]);
  } else {
    next.signature = "einzel";
  }
  return next;
}

/** The fill of a unit or territory key under scale `s`: a colour, or null for the neutral fill. */
export function fillOf(s, st, base, shown) {
  if (s.mode === "einzel") {
    return (key) => {
      if (territoryIdOfKey(key) !== null) return shown.get(key)?.territory.farbe ?? null;
      const g = base?.groupOf.get(key);
      if (g === undefined) return st.flaechen[key]?.farbe || null;
      return unitData(st, key, base.plzLists[g]).farbe || null;
    };
  }
  return (key) => {
    const v = s.values.get(key);
    if (v === undefined) return null;
    if (s.mode === "verlauf") return s.ends ? s.mix(gradientPosition(v, s.ends)) : null;
    const c = classOf(v, st.klassen.grenzen);
    return c < 0 ? null : s.colours[c];
  };
}

/**
 * The values the classes are divided by: the scale's, or in single-colour
 * mode the values the drawn map would show.
 */
function valuesForBounds(engine, s) {
  return [...(s.mode === "einzel" ? valuesOf(engine.state, engine.base, engine.territories()) : s.values).values()];
}

/** @param {import("../state/store.js").Engine} engine @param {{paint: Function}} renderer */
export function installColourModes(engine, renderer) {
  let scale = null;
  const currentScale = () => (scale = scaleOf(scale, engine.state, engine.base, engine.territories()));
  // The scale the painted paths show.
  let paintedSignature = null;

  /** Paints the given keys, or every path (and takes note of the scale shown). */
  function paint(s, keys = null) {
    if (!keys) paintedSignature = s.signature;
    renderer.paint(fillOf(s, engine.state, engine.base, engine.territories()), keys);
  }

  // A change of the scale is committed without a repaint: the map is
  // painted whole once when the scale has moved.
  const boundsFor = (method, n) => {
    const values = valuesForBounds(engine, currentScale());
    return method === "quantile" ? quantileBounds(values, n) : equalBounds(values, n);
  };
  bindFillControls(engine);
  bindGradientControls(engine);
  bindClassControls(engine, boundsFor);
  const legends = createLegends();
  const classRows = createClassRows(engine);

  engine.on("state", ({ whole, repaint }) => {
    if (whole) colourControlsFromState(engine.state);
    else showModeBlock(engine.state.farbmodus);
    classRows.render(engine.state, classColoursOf(engine.state));
    const s = currentScale();
    if (s.signature !== paintedSignature) paint(s);
    else if (repaint) paint(s, repaint === true ? null : repaint);
    legends.render(engine.state, s);
  });
  engine.on("drawn", () => {
    const s = currentScale();
    paint(s);
    legends.render(engine.state, s);
  });
}
