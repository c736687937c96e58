// What choosing a result of the unified search does: a command runs its
// action; a territory is made current, selected and zoomed to through the
// engine's own list row and buttons; anything else selects the units that
// hold its postal codes through the bridge and zooms to them.
import { askBridge, history, clickId } from "../dom.js";
import { territoryRow } from "../engine-signals.js";
import { flashArea } from "../map/map-flash.js";

// Long enough for the engine's zoom to settle before the territory pulses.
const FLASH_DELAY_MS = 420;

// `controls` holds what commands drive besides the engine: {showSection, lasso},
// the lasso null where the page has none.
function runCommand(action, controls) {
  if (action.section) controls.showSection(action.section, false);
  else if (action.click) clickId(action.click);
  else if (action.lasso) controls.lasso?.set(true);
  else if (action.history === "undo") history()?.undo?.();
  else if (action.history === "redo") history()?.redo?.();
}

function chooseTerritory(position) {
  const row = territoryRow(position);
  if (!row) return;
  row.click();
  clickId("btnGebSelect");
  clickId("btnGebZoom");
  setTimeout(() => flashArea(position), FLASH_DELAY_MS);
}

function chooseUnits(result, add) {
  const keys = result.unitKeys?.length ? result.unitKeys : (askBridge("unitsForPlz", result.plzs) ?? []);
  if (!keys.length) return;
  askBridge("selectKeys", keys, add ? "add" : "replace");
  askBridge("zoomToPlz", result.plzs);
}

/** Runs a chosen result; `add` (Shift held) adds units to the selection instead of replacing it. */
export function runChoice(result, add, controls) {
  if (result.action) runCommand(result.action, controls);
  else if (result.kind === "Gebiet") chooseTerritory(result.position);
  else chooseUnits(result, add);
}
