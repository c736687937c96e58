// Where the engine shows what the shell follows. The engine announces none
// of its changes; it renders them into a few nodes, and the shell watches
// those. This is the one place that names them, what they carry and which
// mutations count.
import { $, watch } from "./dom.js";
import { selectionCount } from "./format.js";

const TEXT = { childList: true, characterData: true, subtree: true };
const CLASS = { attributes: true, attributeFilter: ["class"] };

export const SIGNALS = {
  // The selection's count, written anew on every change of the selection.
  selection: { ids: ["selCount"], options: TEXT },
  // The base map's note and its status field, written anew whenever the
  // base map is drawn, also after a restore that sets its controls silently.
  baseMap: { ids: ["basisInfo", "stBasis"], options: TEXT },
  // The territory list, its rows rendered anew on every change of a territory.
  territories: { ids: ["gebListe"], options: { childList: true, subtree: true } },
  // The engine's tool buttons in the panel "Auswahl": the current tool's
  // button carries the class `active`.
  tools: { ids: ["panSel"], options: { ...CLASS, subtree: true } },
  // The table view: its body's rows (windowed, so they change on scrolling
  // too), and the class `open` of its frame.
  tableRows: { ids: ["utBody"], options: { childList: true } },
  tableOpen: { ids: ["tablewrap"], options: CLASS },
  // The notice line: its text, and the class `show` while it is shown.
  notice: { ids: ["toast"], options: { ...CLASS, ...TEXT } },
};

/**
 * The map's group of territory shapes: the engine paints each shape's fill
 * into its `fill` attribute (none: the background's neutral fill, given by
 * the map's `data-bg`).
 */
export const territoryShapes = () => document.querySelector("#map > .terr");

/** Runs `fn` whenever the map paints its territory shapes anew or changes its background. */
export function onTerritoryPaint(fn) {
  watch(territoryShapes(), { childList: true, subtree: true, attributes: true, attributeFilter: ["fill"] }, fn);
  watch($("map"), { attributes: true, attributeFilter: ["data-bg"] }, fn);
}

/** Runs `fn` on every change the signal carries; a node that is missing is passed over. */
export function onSignal(name, fn) {
  for (const id of SIGNALS[name].ids) watch($(id), SIGNALS[name].options, fn);
}

/** How many units are selected, as the engine's count shows it. */
export const selectedCount = () => selectionCount($("selCount")?.textContent);

/** The territory list's rows in list order; none without the list. */
export const territoryRows = () => [...($("gebListe")?.querySelectorAll(".gitem") ?? [])];

/** The territory row at a list position, undefined where there is none. */
export const territoryRow = (position) => territoryRows()[position];

/** Whether the engine marks one of its tool buttons as the current tool. */
export const isToolActive = (buttonId) => !!$(buttonId)?.classList.contains("active");

/** The table view's body, whose rows the engine renders. */
export const tableBody = () => $("utBody");

export const isTableOpen = () => !!$("tablewrap")?.classList.contains("open");

/** The notice line, and whether it is shown. */
export const noticeLine = () => $("toast");

export const isNoticeShown = () => !!$("toast")?.classList.contains("show");
