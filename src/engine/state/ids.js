// Ids of territories, site groups and sites are never given twice while the
// program runs. A question about an item ("Gebiet … auflösen?") may be
// answered after an undo, a redo, an import or a project load changed the
// lists; had a newer item taken the old one's id, the answer would reach it.
// So new ids lie above every id this run has held, not only above the ids
// the lists hold now.

/** The lists whose items carry ids, as named in the map state. */
const LISTS = ["gebiete", "gruppen", "orte"];

export const NO_IDS = Object.freeze({ gebiete: 0, gruppen: 0, orte: 0 });

/** The id a new item of `items` gets: above each of them and above `given`. */
export function nextId(items, given = 0) {
  let max = given;
  for (const it of items) if (it.id > max) max = it.id;
  return max + 1;
}

/** `given` raised to the highest id of each list in `state`. */
export function withIdsOf(state, given = NO_IDS) {
  let out = given;
  for (const list of LISTS) {
    const highest = nextId(state[list] ?? [], given[list]) - 1;
    if (highest > out[list]) out = { ...out, [list]: highest };
  }
  return out;
}
