// Web storage that may be missing or refuse access (private modes, blocked
// site data): the page then keeps working with what it can read.

/** The page's storage, null where it cannot be reached. */
export function webStorage() {
  try {
    return window.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The stored text, null when there is none, undefined when storage cannot be read. */
export function readStored(key) {
  const s = webStorage();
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
    webStorage()?.setItem(key, value);
  } catch {
    // nothing to do: the page works on, the value is not remembered
  }
}
