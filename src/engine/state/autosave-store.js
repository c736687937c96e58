// Writing the working state to web storage: a debounced write, flushed when
// the page goes away; a refused write (quota, storage switched off) is
// reported once per session instead of on every change. Each write that
// storage took is told to `written`: storage that takes a write may still
// fail to keep it (a full disk under the desktop host's web view), which
// only the host can find out.
import { autosaveFailed } from "./texts.js";

export const SAVE_DELAY_MS = 400;

/**
 * @param {{storage: () => Storage|null, key: string, text: () => string,
 *   report: (message: string) => void, written?: (bytes: number) => void,
 *   delay?: number}} options
 */
export function createAutosaveStore({ storage, key, text, report, written = () => {}, delay = SAVE_DELAY_MS }) {
  let timer = 0;
  let pending = false;
  let reported = false;
  let blocked = false;

  function write(again = false) {
    clearTimeout(timer);
    timer = 0;
    if (!pending || blocked) return;
    pending = false;
    try {
      const s = storage();
      if (!s) throw new Error("kein Speicher");
      let t = text();
      // Storage skips a text equal to the one it holds, and what it holds may
      // never have reached the disk: written again, it differs by a blank,
      // which a JSON reader ignores.
      if (again && s.getItem(key) === t) t += " ";
      s.setItem(key, t);
      reported = false;
      written(t.length * 2);
    } catch (e) {
      if (!reported) {
        reported = true;
        report(autosaveFailed(e));
      }
    }
  }

  return {
    saveSoon() {
      pending = true;
      clearTimeout(timer);
      timer = setTimeout(write, delay);
    },
    flush: () => write(),
    /** Writes the working state again, also when storage already holds it. */
    rewrite() {
      pending = true;
      write(true);
    },
    /** Drops a pending write and the entry itself (the default state needs none). */
    clear() {
      pending = false;
      clearTimeout(timer);
      try {
        storage()?.removeItem(key);
      } catch {
        // nothing stored that could be lost
      }
    },
    /** No write from now on: the entry holds something that must not be lost. */
    block() {
      blocked = true;
      pending = false;
      clearTimeout(timer);
    },
  };
}

/**
 * Moves an unreadable entry to a key of its own so that the next write
 * does not destroy it. An older kept entry is never replaced.
 * @returns {string|null} the key it was kept under, or null when it could not be kept
 */
export function keepAside(storage, key, text, now = new Date()) {
  const base = key + "_unlesbar";
  try {
    const there = storage.getItem(base);
    const target = there === null || there === text ? base : `${base}_${now.toISOString()}`;
    storage.setItem(target, text);
    return target;
  } catch {
    return null;
  }
}
