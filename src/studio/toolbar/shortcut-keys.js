// Which keyboard shortcut a key press means, apart from where it happens.

const TOOL_KEYS = { h: "btnToolPan", v: "btnToolSelect", r: "btnToolRect", s: "btnSoKlick" };

/**
 * The action for a key press {key, ctrlKey, metaKey, altKey} on a target
 * that is `editing` (a field) or not: {kind: "undo" | "redo" | "search" |
 * "lasso" | "tool" | "table", id?}, or null for a key the shell leaves alone.
 * Command counts as Ctrl; Shift makes no difference to letters, but
 * Ctrl+Shift+Z redoes, as it does in most programs beside Ctrl+Y.
 */
export function shortcutFor(e, editing) {
  const key = String(e.key ?? "").toLowerCase();
  const ctrl = !!(e.ctrlKey || e.metaKey);
  if (ctrl) {
    if (key === "k") return { kind: "search" };
    if (editing) return null;
    if (key === "z") return { kind: e.shiftKey ? "redo" : "undo" };
    if (key === "y") return { kind: "redo" };
    return null;
  }
  if (editing || e.altKey) return null;
  if (key === "l") return { kind: "lasso" };
  if (key === "t") return { kind: "table" };
  if (TOOL_KEYS[key]) return { kind: "tool", id: TOOL_KEYS[key] };
  return null;
}
