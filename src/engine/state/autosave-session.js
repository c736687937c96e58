// The working state across visits: written to web storage soon after each
// change, taken back at the start, dropped by a fresh start ("Neustart").
// The deliverable's viewer neither reads nor writes it.
import { webStorage, readStored } from "../../common/web-storage.js";
import { confirmed } from "../../common/confirm.js";
import { failureMessage } from "../../common/failure.js";
import { createAutosaveStore, keepAside } from "./autosave-store.js";
import { defaultState, snapshotJson, autosaveText, readAutosave, AUTOSAVE_KEY, RESTORE_NOTICE } from "./index.js";
import { RESTART_QUESTION, RESTART_DONE, keptAsideText, keptInPlaceText, AUTOSAVE_NOT_KEPT, AUTOSAVE_REFUSED_AT_START } from "./texts.js";
import { createStorageWarning } from "./storage-warning.js";

const G = globalThis;

/**
 * @param {{store, selection, tools, view, lookup, viewer: boolean}} parts
 *   the store's state, the selection's keys, the tool and the view box are
 *   what an entry holds
 */
export function createAutosaveSession({ store, selection, tools, view, lookup, viewer }) {
  const autosave = createAutosaveStore({
    storage: webStorage,
    key: AUTOSAVE_KEY,
    text: () => autosaveText(store.state, selection.keys, tools.tool, view.box),
    report: (m) => G.k(m, true),
    // The desktop host checks whether the write is kept and answers with
    // a "zelvo-autosave-storage" event.
    written: (bytes) => window.dispatchEvent(new CustomEvent("zelvo-autosave-written", { detail: { bytes } })),
  });
  const warning = createStorageWarning();
  // Nothing is saved while the page is still starting: a start alone is no
  // change of the working state.
  let starting = true;
  let restoredAtStart = false;
  // After a start without usable saved work, moving the view or switching the tool
  // alone writes no entry: the next start would announce a restored working
  // state that the user never made. The first change of the map state or the
  // selection does.
  let freshStart = null; // the snapshot text of such a start, until the first change

  window.addEventListener("pagehide", () => autosave.flush());
  window.addEventListener("zelvo-autosave-storage", (e) => {
    if (viewer) return;
    const { writable, refusedAtStart } = e.detail || {};
    if (refusedAtStart) {
      // The folder refused writes when the web view opened its storage: it
      // may have read nothing of the saved work, or opened it for reading
      // only, and a write now may be dropped or replace that work unseen.
      // Saving resumes with the next start.
      autosave.block();
      warning.show(writable ? AUTOSAVE_REFUSED_AT_START : AUTOSAVE_NOT_KEPT);
    } else if (!writable) {
      warning.show(AUTOSAVE_NOT_KEPT);
    } else if (warning.shown()) {
      warning.hide();
      // What was not kept meanwhile is written now.
      autosave.rewrite();
    }
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") autosave.flush();
  });

  return {
    saveSoon() {
      if (starting || viewer) return;
      if (freshStart !== null) {
        if (snapshotJson(store.state, selection.keys) === freshStart) return;
        freshStart = null;
      }
      autosave.saveSoon();
    },

    /** Takes the working state of the autosave entry at start; reports an entry it cannot use. */
    restoreAtStart() {
      if (viewer) return;
      const text = readStored(AUTOSAVE_KEY);
      if (!text) return;
      let r;
      try {
        r = readAutosave(text, lookup);
      } catch (e) {
        r = { ok: false, error: failureMessage(e) };
      }
      if (r.ok) {
        restoredAtStart = true;
        store.replaceWhole(r.state, r.selection);
        G.setTool(r.tool);
        if (r.view) view.fitBox([r.view.x, r.view.y, r.view.x + r.view.w, r.view.y + r.view.h], 0, 0, true);
        else G.fitView();
        // What had to be dropped to restore it is said in the same notice.
        G.k([RESTORE_NOTICE, ...r.warnings].join(" "));
        return;
      }
      const kept = keepAside(webStorage(), AUTOSAVE_KEY, text);
      if (kept) {
        G.k(keptAsideText(r.error, kept), true);
      } else {
        // It could not be copied: it stays where it is, and nothing overwrites it.
        autosave.block();
        G.k(keptInPlaceText(r.error), true);
      }
    },

    /** The start is over: changes from now on are the user's. */
    endStart() {
      starting = false;
      if (!restoredAtStart) freshStart = snapshotJson(store.state, selection.keys);
    },

    /** "Neustart": everything back to the defaults, once the user agrees. */
    async restart() {
      if (!(await confirmed(RESTART_QUESTION))) return;
      store.replaceWhole(defaultState(), []);
      G.setTool("pan");
      G.fitView();
      // The page's later scripts set their fresh start up again (the studio's paper).
      window.dispatchEvent(new Event("zelvo-fresh-start"));
      // The default state needs no entry: the next change writes one again.
      autosave.clear();
      G.k(RESTART_DONE);
    },
  };
}
