// The controls of the panel "Farben & Optik" that write the state: the
// fill colour and what it colours, the gradient, the mode and the classes;
// and the controls following a whole new state.
import { territoryIdOfKey, setDataMany, setColours, neutralColours, PALETTE, snapToRange, RANGES } from "../state/index.js";
import { boxNeighbours, randomColouring } from "../state/colour-scale.js";
import { parseValue, formatNumber } from "../io/numbers.js";
import { $ } from "../../common/dom.js";
import { boundNotANumber, NO_VALUES, NOTHING_SELECTED } from "./texts.js";

const G = globalThis;
const MODE_BLOCKS = { einzel: "fmEinzel", verlauf: "fmVerlauf", cluster: "fmCluster" };
const on = (id, type, fn) => $(id).addEventListener(type, fn);
const formatEnd = (v) => (v === null ? "" : formatNumber(v));

/** Shows the settings block of the colour mode. */
export function showModeBlock(mode) {
  for (const [m, id] of Object.entries(MODE_BLOCKS)) $(id).hidden = m !== mode;
}

export function colourControlsFromState(st) {
  for (const radio of document.querySelectorAll('input[name="fm"]')) radio.checked = radio.value === st.farbmodus;
  showModeBlock(st.farbmodus);
  $("inpFill").value = st.fuellfarbe;
  $("gradC0").value = st.verlauf.von;
  $("gradC1").value = st.verlauf.bis;
  $("gradMin").value = formatEnd(st.verlauf.min);
  $("gradMax").value = formatEnd(st.verlauf.max);
  $("gradAuto").checked = st.verlauf.auto;
  $("clN").value = String(st.klassen.anzahl);
}

function colourSelection(engine, colour) {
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

// Neighbouring units and territories (by their boxes) get different colours.
function colourAtRandom(engine) {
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
}

// Swatches: a click takes the colour into the fill field and, when units
// are selected, colours them at once.
function bindSwatches(engine) {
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
    if (engine.selection.size) colourSelection(engine, colour);
    else engine.commit({ ...engine.state, fuellfarbe: colour });
  });
}

export function bindFillControls(engine) {
  on("inpFill", "change", () => engine.commit({ ...engine.state, fuellfarbe: $("inpFill").value }));
  on("inpFill", "input", () => engine.commit({ ...engine.state, fuellfarbe: $("inpFill").value }));
  on("btnFillSel", "click", () => colourSelection(engine, $("inpFill").value));
  on("btnFillAll", "click", () => {
    const colour = $("inpFill").value;
    // Every unit of the map; territories keep their own colour, as with
    // "Farben neutralisieren".
    engine.commit(setDataMany({ ...engine.state, fuellfarbe: colour }, engine.base.keys, { farbe: colour }), { repaint: true });
  });
  on("btnNeutral", "click", () => engine.commit(neutralColours(engine.state), { repaint: true }));
  on("btnZufall", "click", () => colourAtRandom(engine));
  bindSwatches(engine);
}

export function bindGradientControls(engine) {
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
}

/**
 * The mode radios, the class count and the two ways to divide the values.
 * @param {(method: "equal"|"quantile", n: number) => number[]|null} boundsFor
 */
export function bindClassControls(engine, boundsFor) {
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
  function setBounds(method) {
    const st = engine.state;
    const bounds = boundsFor(method, st.klassen.anzahl);
    if (!bounds) {
      G.k(NO_VALUES, true);
      return;
    }
    engine.commit({ ...st, klassen: { ...st.klassen, grenzen: bounds } });
  }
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
}
