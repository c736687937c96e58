// The figures of the status line and the side panel: the base map shown
// and the selection.
import { $ } from "../../common/dom.js";
import { fmtInt } from "../../common/numbers.js";

/** A status field: its label, then each value in bold, " · " between them. */
function setField(el, label, ...values) {
  el.textContent = label;
  values.forEach((v, i) => {
    if (i) el.append(" · ");
    const b = document.createElement("b");
    b.textContent = v;
    el.append(b);
  });
}

/** The figures of base map `base` under its label. */
export function renderBasisInfo(base, geo, label) {
  let plz = 0;
  for (let g = 0; g < base.count; g++) plz += base.memberStart[g + 1] - base.memberStart[g];
  $("basisInfo").textContent = `${fmtInt.format(base.count)} Flächen aus ${fmtInt.format(plz)} PLZ-Gebieten`;
  setField($("stBasis"), "Basis: ", label, `${fmtInt.format(base.count)} Flächen`);
  $("tbInfo").textContent = `${fmtInt.format(geo.keys.length)} PLZ-Gebiete · D-A-CH`;
}

/** The size of the selection and its inhabitants ({population, partial}: selectionStats). */
export function renderSelectionCount(size, stats) {
  $("selCount").textContent = String(size);
  const figure = stats.population ? ` · ${stats.partial ? "DE-Einw." : "Einw."} ${fmtInt.format(stats.population)}` : "";
  setField($("stSel"), "Auswahl: ", String(size) + figure);
}
