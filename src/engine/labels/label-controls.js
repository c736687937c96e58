// The panel "Beschriftung": what the labels show, their size, colour and
// contour, and the reset of moved labels.
import { resetLabelPositions, snapToRange, RANGES } from "../state/index.js";
import { $ } from "../../common/dom.js";
import { NO_LABEL_MOVED, LABELS_RESET } from "./texts.js";

const G = globalThis;

/** @param {{state: object, commit: (st: object) => void}} engine */
export function bindLabelControls(engine) {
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
}

/** Shows the state's label settings in the panel. */
export function labelControlsFromState(b) {
  $("lblGebiet").checked = b.gebiet;
  $("lblWert").checked = b.wert;
  $("lblBeschr").checked = b.beschreibung;
  $("lblHalo").checked = b.kontur;
  $("lblSize").value = String(b.groesse);
  $("lblSizev").textContent = String(b.groesse);
  $("lblColor").value = b.farbe;
}
