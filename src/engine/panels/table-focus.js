// A field of the table being edited keeps its focus, its text and its
// caret when the row it stands in is made anew.

function focusedField(tbody) {
  const el = document.activeElement;
  if (!(el instanceof HTMLInputElement) || !tbody.contains(el)) return null;
  return { el, key: el.closest("tr")?.dataset.k, col: el.dataset.col, start: el.selectionStart, end: el.selectionEnd, value: el.value };
}

function restoreFocus(tbody, f) {
  const tr = [...tbody.children].find((r) => r.dataset.k === f.key);
  const el = tr?.querySelector(`input[data-col="${f.col}"]`);
  if (!el) return;
  if (el.type === "text") el.value = f.value;
  el.focus({ preventScroll: true });
  if (el.type === "text" && f.start !== null) el.setSelectionRange(f.start, f.end);
}

/** Runs `change`, which may replace rows of `tbody`, and gives the focused field's focus to its successor. */
export function keepFocus(tbody, change) {
  const f = focusedField(tbody);
  change();
  if (f?.key && !f.el.isConnected) restoreFocus(tbody, f);
}
