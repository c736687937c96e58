// The shell reads and writes web storage through the page-wide guard; what
// it adds is the one question about the engine's own entry.
import { readStored } from "../common/web-storage.js";

export { readStored, writeStored } from "../common/web-storage.js";

// The engine's autosave entry: the shell only asks whether it holds anything.
const WORK_KEY = "zelvo_html";

/**
 * Whether the engine started from saved work. Storage that cannot be read
 * gave the engine nothing to restore either.
 */
export function hasSavedWork() {
  const saved = readStored(WORK_KEY);
  return !(saved === null || saved === "" || saved === undefined);
}
