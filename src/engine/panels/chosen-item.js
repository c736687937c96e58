// The current item of a panel's list (a territory, a site group, a site)
// for the buttons that act on it.
const G = globalThis;

/** The item of `items` with `id`, or undefined with `notice` in the notice line. */
export function chosenItem(items, id, notice) {
  const item = items.find((x) => x.id === id);
  if (!item) G.k(notice, true);
  return item;
}

/** A button's action on the item `choose()` gives; without one only its notice shows. */
export const withChosen = (choose, act) => () => {
  const item = choose();
  return item ? act(item) : undefined;
};
