// The highlight of map elements: the class `studio-flash`, which the style
// sheet animates, set anew (so a running animation starts again) and taken
// off 1700 ms later.
import { $, askBridge } from "../dom.js";
import { targetsFor } from "./highlight-targets.js";

const FLASH_MS = 1700;

// One pending end per element, dropped together with the element.
const ends = new WeakMap();

/**
 * An id as an attribute value inside double quotes: the platform's CSS
 * escaping, or where it lacks one a backslash before every double quote.
 */
export function attrValue(text, escape = globalThis.CSS?.escape) {
  const s = String(text);
  return typeof escape === "function" ? escape(s) : s.replace(/"/g, '\\"');
}

export function flash(node) {
  if (!node) return;
  node.classList.remove("studio-flash");
  // Reading the layout ends the old animation, so the new one starts afresh.
  node.getBoundingClientRect();
  node.classList.add("studio-flash");
  clearTimeout(ends.get(node));
  ends.set(node, setTimeout(() => node.classList.remove("studio-flash"), FLASH_MS));
}

/** The map state of a fresh capture; undefined without the bridge. */
export function currentState() {
  return askBridge("capture")?.state;
}

/** The drawn shape of the territory with that id, if any. */
export const areaPath = (id) => $("map")?.querySelector(`path[data-k="G:${attrValue(id)}"]`);
const siteSymbol = (id) => $("map")?.querySelector(`.soSym[data-id="${attrValue(id)}"]`);

/** Highlights what a row stands for: see `targetsFor`. */
export function flashTargets(kind, position, rowId) {
  const state = currentState();
  if (!state) return;
  const { areas, sites } = targetsFor(kind, position, state, rowId);
  for (const id of areas) flash(areaPath(id));
  for (const id of sites) flash(siteSymbol(id));
}

/** Highlights the territory at `position` of the map state's `gebiete`. */
export function flashArea(position) {
  flashTargets("area", position);
}
