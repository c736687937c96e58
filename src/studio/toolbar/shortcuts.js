// Keyboard shortcuts on the document. Keys typed into a field stay the
// field's (except Ctrl K, which jumps to the search), and none of them acts
// behind an open dialog: a dialog's keys belong to the dialog.
import { $, history, clickId } from "../dom.js";
import { shortcutFor } from "./shortcut-keys.js";

const FIELDS = 'input, textarea, select, [contenteditable="true"]';

function isEditing(target) {
  return target instanceof HTMLElement && (!!target.closest(FIELDS) || target.isContentEditable);
}

/** The shortcuts; `lasso` is buildLasso's (null: L is left to the page). */
export function installShortcuts(lasso) {
  document.addEventListener("keydown", (e) => {
    if (document.querySelector("dialog[open]")) return;
    const action = shortcutFor(e, isEditing(e.target));
    if (!action) return;
    // Without the lasso on the page, L is left to the page.
    if (action.kind === "lasso" && !lasso) return;
    e.preventDefault();
    switch (action.kind) {
      case "undo":
        history()?.undo?.();
        break;
      case "redo":
        history()?.redo?.();
        break;
      case "search": {
        const field = $("suche");
        field?.focus();
        field?.select();
        break;
      }
      case "lasso":
        lasso.set(true);
        break;
      case "tool":
        lasso?.set(false);
        clickId(action.id);
        break;
      case "table":
        clickId("tbTable");
        break;
    }
  });
}
