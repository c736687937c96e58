// The engine snapshot: the map state under `state` and the selection under
// `auswahl`, plain JSON data whose text is equal for equal states: the
// state in its canonical form, the selection sorted. Restoring goes
// through the full check of a loaded file.
import { readState, StateError } from "./validate.js";
import { canonicalState, canonicalJson } from "./canonical.js";

/** The selected unit keys in one order: sorted, each once. */
export function selectionList(selection) {
  const keys = [];
  for (const key of selection ?? []) {
    if (typeof key !== "string" || !key) throw new StateError("die Auswahl enthält einen ungültigen Schlüssel.");
    keys.push(key);
  }
  keys.sort();
  return keys.filter((k, i) => i === 0 || keys[i - 1] !== k);
}

/** What `capture` returns: a fresh plain object, no geometry. */
export function captureSnapshot(state, selection) {
  return { state: canonicalState(state), auswahl: selectionList(selection) };
}

/** JSON.stringify(captureSnapshot(state, selection)), built from kept texts. */
export function snapshotJson(state, selection) {
  return '{"state":' + canonicalJson(state) + ',"auswahl":' + JSON.stringify(selectionList(selection)) + "}";
}

/**
 * The working map state and selection of a snapshot (or of its JSON copy).
 * @returns {{state, selection: string[], warnings: string[]}}
 * @throws {StateError} when the snapshot cannot be applied
 */
export function restoreSnapshot(snapshot, options) {
  if (snapshot === null || typeof snapshot !== "object" || Array.isArray(snapshot)) throw new StateError("kein Schnappschuss.");
  const { state, warnings } = readState(snapshot.state, options);
  const raw = snapshot.auswahl ?? [];
  if (!Array.isArray(raw)) throw new StateError("die Auswahl ist keine Liste.");
  return { state, selection: selectionList(raw), warnings };
}
