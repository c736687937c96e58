// The selection: a set of unit keys. The three modes of selectKeys are plain
// set operations; the gestures and buttons end in the same operations.

/** The new selection for `keys` under `mode`; keys outside `drawn` are passed over. */
export function nextSelection(current, keys, mode, drawn) {
  const valid = [];
  for (const k of keys) if (drawn(k)) valid.push(k);
  if (mode === "replace") return new Set(valid);
  const next = new Set(current);
  if (mode === "add") for (const k of valid) next.add(k);
  else if (mode === "remove") for (const k of valid) next.delete(k);
  else throw new RangeError(`unknown selection mode ${mode}`);
  return next;
}

/** Every drawn key not in the selection. */
export function invertedSelection(current, allKeys) {
  const next = new Set();
  for (const k of allKeys) if (!current.has(k)) next.add(k);
  return next;
}
