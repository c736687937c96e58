// The legend of the territories on the map, and the target select of the
// selection bar, both rebuilt from the engine's territory rows.
import { $, el, askBridge, clickId, textOf } from "../dom.js";
import { onSignal, territoryRows, territoryRow } from "../engine-signals.js";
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

function legendEntry(row, position) {
  const label = textOf(row, ".nm") || row.textContent.trim();
  const figure = populationFigure(askBridge("groupStats", position)) || textOf(row, ".meta");
  const dot = el("span", { class: "dot" });
  dot.style.background = row.querySelector(".cdot")?.style.background || DEFAULT_DOT;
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
  legend.append(el("strong", {}, ["Gebiete"]), ...rows.map(legendEntry));
}

export function buildAreaLegend() {
  syncLegend();
  onSignal("territories", syncLegend);
}
