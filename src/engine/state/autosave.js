// The autosave entry under `zelvo_html`: the whole working state (map
// state, selection, tool, view) as one JSON text with a format marker, so
// that a foreign or broken entry is told apart from ours and kept aside
// rather than overwritten unseen.
import { TOOLS } from "./defaults.js";
import { readState, StateError } from "./validate.js";
import { selectionList } from "./snapshot.js";
import { canonicalState } from "./canonical.js";

export const AUTOSAVE_KEY = "zelvo_html";
export const AUTOSAVE_FORMAT = "zelvo-arbeitsstand";
export const AUTOSAVE_VERSION = 1;

function viewBox(view) {
  if (!view) return null;
  const { x, y, w, h } = view;
  if (![x, y, w, h].every(Number.isFinite) || w <= 0 || h <= 0) return null;
  const r = (v) => Math.round(v * 100) / 100;
  return { x: r(x), y: r(y), w: r(w), h: r(h) };
}

/**
 * @param {object} state map state
 * @param {Iterable<string>} selection unit keys
 * @param {string} tool "pan", "select", "rect" or "standort"
 * @param {{x, y, w, h}|null} view the map's viewBox
 */
export function autosaveText(state, selection, tool, view) {
  return JSON.stringify({
    format: AUTOSAVE_FORMAT,
    version: AUTOSAVE_VERSION,
    state: canonicalState(state),
    auswahl: selectionList(selection),
    werkzeug: TOOLS.includes(tool) ? tool : "pan",
    ansicht: viewBox(view),
  });
}

/**
 * @returns {{ok: true, state, selection: string[], tool: string,
 *   view: {x, y, w, h}|null, warnings: string[]} | {ok: false, error: string}}
 *   view null: the caller fits the map
 */
export function readAutosave(text, options) {
  if (typeof text !== "string" || !text) return { ok: false, error: "Kein gesicherter Arbeitsstand." };
  let obj;
  try {
    obj = JSON.parse(text);
  } catch {
    return { ok: false, error: "Der gesicherte Arbeitsstand ist kein lesbares JSON." };
  }
  if (!obj || typeof obj !== "object" || obj.format !== AUTOSAVE_FORMAT) {
    return { ok: false, error: "Der gesicherte Arbeitsstand hat ein unbekanntes Format." };
  }
  if (!Number.isInteger(obj.version) || obj.version > AUTOSAVE_VERSION) {
    return { ok: false, error: "Der gesicherte Arbeitsstand stammt aus einer neueren Programmversion." };
  }
  try {
    const { state, warnings } = readState(obj.state, options);
    const selection = selectionList(Array.isArray(obj.auswahl) ? obj.auswahl : []);
    const tool = TOOLS.includes(obj.werkzeug) ? obj.werkzeug : "pan";
    return { ok: true, state, selection, tool, view: viewBox(obj.ansicht), warnings };
  } catch (e) {
    if (e instanceof StateError) return { ok: false, error: e.message };
    throw e;
  }
}
