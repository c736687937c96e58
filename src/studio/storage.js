// Web storage that may be missing or refuse access (private modes, blocked
// site data): the shell then keeps working with what it can read.

function store() {
  try {
    return window.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The stored text, null when there is none, undefined when storage cannot be read. */
export function readStored(key) {
  const s = store();
  if (!s) return undefined;
  try {
    return s.getItem(key);
  } catch {
    return undefined;
  }
}

/** Stores a text; a refusing storage only costs the remembered value. */
export function writeStored(key, value) {
  try {
    store()?.setItem(key, value);
  } catch {
    // nothing to do: the page works on, the value is not remembered
  }
}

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
