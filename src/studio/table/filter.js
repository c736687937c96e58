// Which rows of the table view each tab shows.

export const TABLE_VIEWS = [
  { view: "selected", label: "Auswahl" },
  { view: "groups", label: "Gebiete" },
  { view: "all", label: "Alle Flächen" },
];

/**
 * A test "is this row selected": one of the selected names begins its name
 * (the engine's name cells start with the name it reports for the unit).
 * Only the prefix lengths that occur are tried, so a large table with a
 * large selection stays quick.
 */
export function selectedMatcher(names) {
  const set = new Set();
  const lengths = new Set();
  for (const n of names ?? []) {
    const s = String(n);
    set.add(s);
    lengths.add(s.length);
  }
  const sorted = [...lengths].sort((a, b) => a - b);
  return (name) => {
    for (const len of sorted) {
      if (len > name.length) break;
      if (set.has(name.slice(0, len))) return true;
    }
    return false;
  };
}

/** Whether a row shows in a view. */
export function rowShown(view, isTerritory, isSelected) {
  if (view === "groups") return isTerritory;
  if (view === "selected") return isSelected;
  return !isTerritory;
}
