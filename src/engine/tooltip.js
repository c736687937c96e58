// The tooltip over the unit or territory under the pointer, and the
// pointer's position in the status line.
import { $ } from "../common/dom.js";
import { fmtInt, fmtArea } from "../common/numbers.js";
import { unproject } from "../geo/codec.js";
import { sizeText } from "./panels/territory-list.js";
import { plzStats } from "./state/index.js";

/** Name and figures of unit `g` of the base map: German units carry their inhabitants. */
export function unitTooltip(base, g, geo) {
  const n = base.memberStart[g + 1] - base.memberStart[g];
  const german = geo.country[base.members[base.memberStart[g]]] === 0;
  const parts = [`${fmtInt.format(n)} PLZ`];
  if (german) parts.push(`Einw. ${fmtInt.format(base.pop[g])}`);
  parts.push(`${fmtArea.format(base.area[g])} km²`);
  return { name: base.names[g], parts };
}

/** Name and figures of a drawn territory shape ({territory, members}). */
export function territoryTooltip({ territory, members }, geo, lookup) {
  const st = plzStats(territory.plzs, lookup);
  let area = 0;
  for (const i of members) area += geo.area[i];
  const parts = [sizeText(territory.plzs.length)];
  if (st.population) parts.push(`${st.partial ? "DE-Einw." : "Einw."} ${fmtInt.format(st.population)}`);
  parts.push(`${fmtArea.format(area)} km²`);
  return { name: territory.name, parts };
}

/** The status line's text of a map point. */
export const positionText = (lon, lat) => `${lat.toFixed(4)}° N, ${lon.toFixed(4)}° O`;

export function createTooltip({ svg, view, renderer, groups, geo, lookup }) {
  const tooltip = $("tooltip");

  function describe(path) {
    const key = path?.getAttribute("data-k");
    if (path && groups.units.contains(path)) {
      const g = renderer.base.groupOf.get(key);
      if (g !== undefined) return unitTooltip(renderer.base, g, geo);
    }
    const terr = path && groups.territories.contains(path) ? renderer.territories.get(key) : undefined;
    return terr ? territoryTooltip(terr, geo, lookup) : null;
  }

  return {
    hover(e) {
      const r = svg.getBoundingClientRect();
      const [mx, my] = view.toMap(e.clientX - r.left, e.clientY - r.top);
      $("stPos").textContent = positionText(...unproject(mx, my));
      const tip = describe(e.target.closest?.("path[data-k]"));
      if (!tip) {
        tooltip.hidden = true;
        return;
      }
      tooltip.replaceChildren();
      const head = document.createElement("b");
      head.textContent = tip.name || "–";
      const line = document.createElement("div");
      line.className = "tt2";
      line.textContent = tip.parts.join(" · ");
      tooltip.append(head, line);
      tooltip.hidden = false;
      const wrap = $("mapwrap").getBoundingClientRect();
      tooltip.style.left = `${Math.min(e.clientX - wrap.left + 14, wrap.width - 200)}px`;
      tooltip.style.top = `${e.clientY - wrap.top + 14}px`;
    },
    hide() {
      tooltip.hidden = true;
    },
  };
}
