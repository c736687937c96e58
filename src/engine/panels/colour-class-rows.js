// The class rows of the panel: one per value class, its colour box is its
// colour field and its upper bound is editable.
import { parseValue } from "../io/numbers.js";
import { formatValue } from "../labels/label-text.js";
import { $ } from "../../common/dom.js";
import { boundNotANumber } from "./texts.js";

const G = globalThis;

function classRow(i, { colourEdited, boundEdited }) {
  const row = document.createElement("div");
  row.className = "row nw";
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
  return row;
}

/** @param {{state: object, commit: Function}} engine */
export function createClassRows(engine) {
  const setClasses = (patch) => engine.commit({ ...engine.state, klassen: { ...engine.state.klassen, ...patch } });
  const edits = {
    boundEdited(i, input) {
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
      setClasses({ grenzen });
    },
    colourEdited(i, colour) {
      const farben = engine.state.klassen.farben.slice();
      farben[i] = colour;
      setClasses({ farben });
    },
  };
  return {
    /** @param {string[]} colours each class's colour */
    render(st, colours) {
      const wrap = $("clRows");
      if (wrap.children.length !== st.klassen.anzahl) {
        wrap.replaceChildren(...Array.from({ length: st.klassen.anzahl }, (_, i) => classRow(i, edits)));
      }
      [...wrap.children].forEach((row, i) => {
        row.querySelector(".cb").value = colours[i];
        const input = row.querySelector("input[type=text]");
        const b = st.klassen.grenzen[i];
        if (document.activeElement !== input) input.value = b === null ? "" : formatValue(b);
      });
    },
  };
}
