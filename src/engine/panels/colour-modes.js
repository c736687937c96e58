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
import {
  territoryIdOfKey, unitData, territoryData, setDataMany, setColours, neutralColours, PALETTE, snapToRange, RANGES,
} from "../state/index.js";
import {
  mixColours, gradientMixer, gradientEnds, gradientPosition, classColours, classOf, equalBounds, quantileBounds,
  boxNeighbours, randomColouring,
} from "../state/colour-scale.js";
import { parseValue, formatNumber } from "../io/numbers.js";
import { formatValue, classRangeTexts } from "../labels/label-text.js";
import { $ } from "../../common/dom.js";
import { boundNotANumber, NO_VALUES, NOTHING_SELECTED } from "./texts.js";

const G = globalThis;
const MODE_BLOCKS = { einzel: "fmEinzel", verlauf: "fmVerlauf", cluster: "fmCluster" };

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

  // ---- legends ----
  let legendSignature = null;
  function renderLegends(s) {
    const st = engine.state;
    $("ovGrad").hidden = st.farbmodus !== "verlauf";
    $("ovCluster").hidden = st.farbmodus !== "cluster";
    const sig = s.signature + JSON.stringify(st.klassen.grenzen);
    if (sig === legendSignature) return;
    legendSignature = sig;
    if (st.farbmodus === "verlauf") {
      const stops = [];
      for (let i = 0; i <= 8; i++) stops.push(mixColours(st.verlauf.von, st.verlauf.bis, i / 8));
      $("gradBar").style.background = `linear-gradient(to right, ${stops.join(", ")})`;
      $("gradMinL").textContent = s.ends ? formatValue(s.ends.min) : "–";
      $("gradMaxL").textContent = s.ends ? formatValue(s.ends.max) : "–";
    } else if (st.farbmodus === "cluster") {
      const texts = classRangeTexts(st.klassen.grenzen);
      const rows = texts.map((text, i) => {
        const row = document.createElement("div");
        row.className = "ci";
        const box = document.createElement("span");
        box.className = "cb";
        box.style.background = s.colours[i];
        const label = document.createElement("span");
        label.textContent = " " + text;
        row.append(box, label);
        return row;
      });
      $("clLegend").replaceChildren(...rows);
    }
  }

  // ---- class rows: one per class, its upper bound editable ----
  function renderClassRows() {
    const st = engine.state;
    const wrap = $("clRows");
    const colours = classColoursOf(st);
    if (wrap.children.length !== st.klassen.anzahl) {
      const rows = [];
      for (let i = 0; i < st.klassen.anzahl; i++) {
        const row = document.createElement("div");
        row.className = "row nw";
        // The class's colour box is its colour field.
        const box = document.createElement("input");
        box.type = "color";
        box.className = "cb";
        box.title = "Farbe der Klasse";
        box.addEventListener("change", () => colourEdited(i, box.value));
        const label = document.createElement("span");
        label.className = "klabel";
        label.textContent = `Klasse ${i + 1} bis`;
        const input = document.createElement("input");
        input.type = "text";
        input.className = "grow";
        input.dataset.i = String(i);
        input.placeholder = "Obergrenze";
        input.addEventListener("change", () => boundEdited(i, input));
        row.append(box, label, input);
        rows.push(row);
      }
      wrap.replaceChildren(...rows);
    }
    [...wrap.children].forEach((row, i) => {
      row.querySelector(".cb").value = colours[i];
      const input = row.querySelector("input[type=text]");
      const b = st.klassen.grenzen[i];
      if (document.activeElement !== input) input.value = b === null ? "" : formatValue(b);
    });
  }

  function boundEdited(i, input) {
    const v = parseValue(input.value);
    if (v === undefined) {
      G.k(boundNotANumber(input.value), true);
      // Written here: the row leaves a focused field alone (Enter keeps the
      // focus), which would go on showing the text the state refused.
      const b = engine.state.klassen.grenzen[i];
      input.value = b === null ? "" : formatValue(b);
      return;
    }
    const grenzen = engine.state.klassen.grenzen.slice();
    grenzen[i] = v;
    engine.commit({ ...engine.state, klassen: { ...engine.state.klassen, grenzen } });
  }

  function colourEdited(i, colour) {
    const farben = engine.state.klassen.farben.slice();
    farben[i] = colour;
    engine.commit({ ...engine.state, klassen: { ...engine.state.klassen, farben } });
  }

  // ---- controls -> state ----
  // A change of the scale is committed without a repaint: the map is
  // painted whole once when the scale has moved.
  function boundsFor(method, n) {
    const s = currentScale();
    const values = [...(s.mode === "einzel" ? valuesOf(engine.state, engine.base, engine.territories()) : s.values).values()];
    return method === "quantile" ? quantileBounds(values, n) : equalBounds(values, n);
  }

  function setBounds(method) {
    const st = engine.state;
    const bounds = boundsFor(method, st.klassen.anzahl);
    if (!bounds) {
      G.k(NO_VALUES, true);
      return;
    }
    engine.commit({ ...st, klassen: { ...st.klassen, grenzen: bounds } });
  }

  function chooseMode(mode) {
    let next = { ...engine.state, farbmodus: mode };
    // Classes without any bound set would leave the map neutral: the first
    // switch to them divides the values present into classes of equal width.
    if (mode === "cluster" && next.klassen.grenzen.every((b) => b === null)) {
      const bounds = boundsFor("equal", next.klassen.anzahl);
      if (bounds) next = { ...next, klassen: { ...next.klassen, grenzen: bounds } };
    }
    engine.commit(next);
  }

  for (const radio of document.querySelectorAll('input[name="fm"]')) {
    radio.addEventListener("change", () => {
      if (radio.checked) chooseMode(radio.value);
    });
  }

  const on = (id, type, fn) => $(id).addEventListener(type, fn);

  on("inpFill", "change", () => engine.commit({ ...engine.state, fuellfarbe: $("inpFill").value }));
  on("inpFill", "input", () => engine.commit({ ...engine.state, fuellfarbe: $("inpFill").value }));

  function colourSelection(colour) {
    const keys = [...engine.selection];
    if (!keys.length) {
      G.k(NOTHING_SELECTED, true);
      return;
    }
    const next = setDataMany({ ...engine.state, fuellfarbe: colour }, keys, { farbe: colour });
    // A territory's colour shows in its list row too, which follows a
    // territory change alone.
    if (keys.some((key) => territoryIdOfKey(key) !== null)) engine.commit(next, { territories: true });
    else engine.commit(next, { repaint: keys });
  }

  on("btnFillSel", "click", () => colourSelection($("inpFill").value));
  on("btnFillAll", "click", () => {
    const colour = $("inpFill").value;
    // Every unit of the map; territories keep their own colour, as with
    // "Farben neutralisieren".
    engine.commit(setDataMany({ ...engine.state, fuellfarbe: colour }, engine.base.keys, { farbe: colour }), { repaint: true });
  });
  on("btnNeutral", "click", () => engine.commit(neutralColours(engine.state), { repaint: true }));
  on("btnZufall", "click", () => {
    const base = engine.base;
    const shown = engine.territories();
    const keys = [...base.keys, ...shown.keys()];
    const boxes = new Float64Array(4 * keys.length);
    boxes.set(base.bbox.subarray(0, 4 * base.count));
    let at = 4 * base.count;
    for (const s of shown.values()) {
      boxes.set(s.bbox, at);
      at += 4;
    }
    const colours = randomColouring(keys.length, boxNeighbours(boxes, keys.length));
    const next = setColours(engine.state, keys.map((key, i) => [key, colours[i]]));
    if (shown.size) engine.commit(next, { territories: true });
    else engine.commit(next, { repaint: true });
  });

  // Swatches: a click takes the colour into the fill field and, when units
  // are selected, colours them at once.
  const swatches = $("swatches");
  swatches.replaceChildren(
    ...PALETTE.map((colour) => {
      const sw = document.createElement("span");
      sw.className = "sw";
      sw.title = colour;
      sw.dataset.colour = colour;
      sw.style.background = colour;
      return sw;
    }),
  );
  swatches.addEventListener("click", (e) => {
    const sw = e.target.closest?.(".sw");
    if (!sw) return;
    const colour = sw.dataset.colour;
    $("inpFill").value = colour;
    if (engine.selection.size) colourSelection(colour);
    else engine.commit({ ...engine.state, fuellfarbe: colour });
  });

  function setGradient(patch) {
    const st = engine.state;
    engine.commit({ ...st, verlauf: { ...st.verlauf, ...patch } });
  }
  for (const [id, member] of [["gradC0", "von"], ["gradC1", "bis"]]) {
    on(id, "input", () => setGradient({ [member]: $(id).value }));
    on(id, "change", () => setGradient({ [member]: $(id).value }));
  }
  for (const [id, member] of [["gradMin", "min"], ["gradMax", "max"]]) {
    on(id, "change", () => {
      const v = parseValue($(id).value);
      if (v === undefined) {
        G.k(boundNotANumber($(id).value), true);
        $(id).value = formatEnd(engine.state.verlauf[member]);
        return;
      }
      // A typed end means the user wants it: automatic ends go off.
      setGradient(v === null ? { [member]: null } : { [member]: v, auto: false });
      $("gradAuto").checked = engine.state.verlauf.auto;
    });
  }
  on("gradAuto", "change", () => setGradient({ auto: $("gradAuto").checked }));

  function setClassCount() {
    const st = engine.state;
    const anzahl = snapToRange(Number($("clN").value) || RANGES.clN[3], RANGES.clN);
    $("clN").value = String(anzahl);
    if (anzahl === st.klassen.anzahl) return;
    // Bounds of another count mean nothing: the classes are divided anew.
    const grenzen = boundsFor("equal", anzahl) ?? new Array(anzahl).fill(null);
    // Colours chosen for classes stay with their class number.
    const farben = Array.from({ length: anzahl }, (_, i) => st.klassen.farben[i] ?? null);
    engine.commit({ ...st, klassen: { anzahl, grenzen, farben } });
  }
  on("clN", "change", setClassCount);
  on("btnClEqual", "click", () => setBounds("equal"));
  on("btnClQuant", "click", () => setBounds("quantile"));

  // ---- state -> controls ----
  const formatEnd = (v) => (v === null ? "" : formatNumber(v));

  function controlsFromState() {
    const st = engine.state;
    for (const radio of document.querySelectorAll('input[name="fm"]')) radio.checked = radio.value === st.farbmodus;
    for (const [mode, id] of Object.entries(MODE_BLOCKS)) $(id).hidden = mode !== st.farbmodus;
    $("inpFill").value = st.fuellfarbe;
    $("gradC0").value = st.verlauf.von;
    $("gradC1").value = st.verlauf.bis;
    $("gradMin").value = formatEnd(st.verlauf.min);
    $("gradMax").value = formatEnd(st.verlauf.max);
    $("gradAuto").checked = st.verlauf.auto;
    $("clN").value = String(st.klassen.anzahl);
  }

  engine.on("state", ({ whole, repaint }) => {
    if (whole) controlsFromState();
    else for (const [mode, id] of Object.entries(MODE_BLOCKS)) $(id).hidden = mode !== engine.state.farbmodus;
    renderClassRows();
    const s = currentScale();
    if (s.signature !== paintedSignature) paint(s);
    else if (repaint) paint(s, repaint === true ? null : repaint);
    renderLegends(s);
  });
  engine.on("drawn", () => {
    const s = currentScale();
    paint(s);
    renderLegends(s);
  });
}
