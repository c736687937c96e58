// The two legends over the map: the gradient's bar with its ends (ovGrad)
// and one row per value class (ovCluster).
import { mixColours } from "../state/colour-scale.js";
import { formatValue, classRangeTexts } from "../labels/label-text.js";
import { $ } from "../../common/dom.js";

function gradientLegend(st, s) {
  const stops = [];
  for (let i = 0; i <= 8; i++) stops.push(mixColours(st.verlauf.von, st.verlauf.bis, i / 8));
  $("gradBar").style.background = `linear-gradient(to right, ${stops.join(", ")})`;
  $("gradMinL").textContent = s.ends ? formatValue(s.ends.min) : "–";
  $("gradMaxL").textContent = s.ends ? formatValue(s.ends.max) : "–";
}

function classLegend(st, s) {
  const rows = classRangeTexts(st.klassen.grenzen).map((text, i) => {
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

/** Shows the legend of the colour mode; rewritten only when the scale it shows has changed. */
export function createLegends() {
  let shownSignature = null;
  return {
    render(st, s) {
      $("ovGrad").hidden = st.farbmodus !== "verlauf";
      $("ovCluster").hidden = st.farbmodus !== "cluster";
      const sig = s.signature + JSON.stringify(st.klassen.grenzen);
      if (sig === shownSignature) return;
      shownSignature = sig;
      if (st.farbmodus === "verlauf") gradientLegend(st, s);
      else if (st.farbmodus === "cluster") classLegend(st, s);
    },
  };
}
