// The legend of the territories on the map, and the target select of the
// selection bar, both rebuilt from the engine's territory rows.
import { $, el, askBridge, clickId, textOf } from "../dom.js";
import { onSignal, onTerritoryPaint, territoryRows, territoryRow } from "../engine-signals.js";
import { areaPath, currentState } from "./map-flash.js";
import { populationFigure } from "../format.js";
import { targetOptions } from "../selection/target-options.js";

const DEFAULT_DOT = "#38b9aa";

function rebuildTarget(rows) {
  const select = $("studioTargetGroup");
  if (!select) return;
  const { options, selected } = targetOptions(rows.map((r) => textOf(r, ".nm")), select.value);
  select.replaceChildren(...options.map((o) => new Option(o.text, o.value)));
  select.value = selected;
}

/**
 * The colour the map shows for the territory at each list position: the
 * fill of its drawn shape (its own colour with single colours, its value's
 * colour or the neutral fill in the value modes); null for a territory
 * without a drawn shape (none of its countries shown).
 */
function drawnFills(count) {
  const gebiete = currentState()?.gebiete ?? [];
  return Array.from({ length: count }, (_, i) => {
    const path = gebiete[i] ? areaPath(gebiete[i].id) : null;
    // Without a fill of its own the shape takes its group's neutral fill.
    return path ? path.getAttribute("fill") || getComputedStyle(path.parentNode).fill : null;
  });
}

// The row's own colour stands in where the map draws no shape.
const rowColour = (row) => row.querySelector(".cdot")?.style.background || DEFAULT_DOT;

function legendEntry(row, position, fill) {
  const label = textOf(row, ".nm") || row.textContent.trim();
  const figure = populationFigure(askBridge("groupStats", position)) || textOf(row, ".meta");
  const dot = el("span", { class: "dot" });
  dot.style.background = fill ?? rowColour(row);
  const button = el("button", { type: "button", title: label + " wählen und heranzoomen" }, [dot, el("span", { class: "label" }, [label]), el("span", { class: "meta" }, [figure])]);
  button.addEventListener("click", () => {
    // The row is looked up anew: the engine renders its list again on every change.
    territoryRow(position)?.click();
    clickId("btnGebSelect");
    clickId("btnGebZoom");
  });
  return button;
}

function syncLegend() {
  const legend = $("studioAreaLegend");
  const rows = territoryRows();
  legend.replaceChildren();
  rebuildTarget(rows);
  if (!rows.length) return;
  const fills = drawnFills(rows.length);
  legend.append(el("strong", {}, ["Gebiete"]), ...rows.map((row, i) => legendEntry(row, i, fills[i])));
}

// A new colour mode, new values or a new background repaint the shapes
// without a new list: the dots follow the paint.
function syncDots() {
  const dots = [...$("studioAreaLegend").querySelectorAll("button > .dot")];
  const rows = territoryRows();
  if (dots.length !== rows.length) return;
  const fills = drawnFills(rows.length);
  dots.forEach((dot, i) => {
    const colour = fills[i] ?? rowColour(rows[i]);
    if (dot.style.background !== colour) dot.style.background = colour;
  });
}

export function buildAreaLegend() {
  syncLegend();
  onSignal("territories", syncLegend);
  onTerritoryPaint(syncDots);
}
