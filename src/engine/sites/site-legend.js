// The site legend `ovLegend`: one row (class `li`) per visible group that
// has sites, with its symbol, name and number of sites; shown while the
// legend is switched on and there is a row to show.
import { symbolPath, symbolReach } from "./site-geometry.js";
import { $, SVG_NS } from "../../common/dom.js";

const SWATCH_PX = 18;

function swatch(group) {
  // The legend shows the symbol at a size that fits its row; the pin's tip
  // stands at the bottom of the box.
  const size = Math.min(group.groesse, 6);
  const svg = document.createElementNS(SVG_NS, "svg");
  svg.setAttribute("width", String(SWATCH_PX));
  svg.setAttribute("height", String(SWATCH_PX));
  const half = SWATCH_PX / 2;
  const reach = Math.max(symbolReach(group.symbol, size), size);
  const dy = group.symbol === "pin" ? SWATCH_PX - 1.5 : half;
  const box = group.symbol === "pin" ? 2.8 * size : 2 * reach;
  svg.setAttribute("viewBox", `${-half} ${-dy} ${SWATCH_PX} ${SWATCH_PX}`);
  const path = document.createElementNS(SVG_NS, "path");
  path.setAttribute("d", symbolPath(group.symbol, size * Math.min(1, (SWATCH_PX - 3) / box)));
  path.setAttribute("fill", group.farbe);
  path.setAttribute("fill-rule", "evenodd");
  path.setAttribute("stroke", "#ffffff");
  path.setAttribute("stroke-opacity", "0.9");
  path.setAttribute("stroke-width", "1");
  svg.append(path);
  svg.style.flex = "none";
  return svg;
}

/** @param {{gruppen: object[], orte: object[], standortAnzeige: {legende: boolean}}} state */
export function renderLegend(state) {
  const counts = new Map();
  for (const s of state.orte) counts.set(s.g, (counts.get(s.g) ?? 0) + 1);
  const rows = [];
  for (const g of state.gruppen) {
    const n = counts.get(g.id) ?? 0;
    if (!g.sichtbar || !n) continue;
    const row = document.createElement("div");
    row.className = "li";
    row.style.display = "flex";
    row.style.alignItems = "center";
    row.style.gap = "7px";
    row.style.margin = "3px 0";
    const name = document.createElement("span");
    name.textContent = g.name;
    name.style.flex = "1";
    const count = document.createElement("span");
    count.textContent = String(n);
    count.style.color = "var(--txt2)";
    row.append(swatch(g), name, count);
    rows.push(row);
  }
  $("soLegendItems").replaceChildren(...rows);
  $("ovLegend").hidden = !(state.standortAnzeige.legende && rows.length);
}
