// The project file: the map state in a wrapping with a format marker and a
// version, so that loading tells a project from any other JSON and a file
// of a newer program from a damaged one.
import { readState, StateError } from "../state/validate.js";
import { canonicalState } from "../state/canonical.js";

export const PROJECT_FORMAT = "zelvo-projekt";
export const PROJECT_VERSION = 1;

/** @param {{name?: string}} [meta] a project name shown nowhere but kept */
export function projectFileText(state, meta = {}) {
  return JSON.stringify({
    format: PROJECT_FORMAT,
    version: PROJECT_VERSION,
    name: String(meta.name ?? ""),
    state: canonicalState(state),
  });
}

/**
 * @returns {{state, name: string, warnings: string[]}}
 * @throws {Error} with the German message for the notice line; the caller
 *   keeps its working state
 */
export function readProjectFile(text, options) {
  let obj;
  try {
    obj = JSON.parse(String(text).replace(/^\ufeff/, ""));
  } catch {
    throw new Error("Die Projektdatei ist kein lesbares JSON.");
  }
  if (!obj || typeof obj !== "object" || obj.format !== PROJECT_FORMAT) {
    throw new Error("Die Datei ist keine Zelvo-Projektdatei.");
  }
  if (!Number.isInteger(obj.version) || obj.version < 1) throw new Error("Die Projektdatei hat keine gültige Version.");
  if (obj.version > PROJECT_VERSION) throw new Error("Die Projektdatei stammt aus einer neueren Programmversion.");
  try {
    const { state, warnings } = readState(obj.state, options);
    return { state, name: typeof obj.name === "string" ? obj.name : "", warnings };
  } catch (e) {
    if (e instanceof StateError) throw new Error("Projektdatei nicht geladen – " + e.message);
    throw e;
  }
}
