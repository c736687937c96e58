// The rows of the engine's three lists (`gebListe`, `soListe`, `grpListe`):
// one `gitem` per item in list order with a colour dot `cdot`, the name
// `nm` and the `meta` text, the current item's row marked `cur`. Every
// rendering builds the rows anew (readers watch the lists' children and
// decorate new rows); an empty list is left without children, which the
// styles show as "– noch keine Einträge –". Names reach the page as text
// only.
import { fmtInt } from "../../common/numbers.js";

export function sizeText(count) {
  return `${fmtInt.format(count)} PLZ`;
}

/**
 * @template T
 * @param {HTMLElement} list
 * @param {T[]} items in list order
 * @param {object} how
 * @param {(item: T) => {id: number, colour: string, name: string, meta: string, title?: string, faded?: boolean}} how.row
 *   faded: the item is switched off (a hidden site group)
 * @param {number|null} how.currentId
 * @param {(id: number) => void} how.choose a click on a row (also a script's click())
 * @param {(id: number) => void} [how.open] a double click on a row
 */
export function renderRows(list, items, { row, currentId, choose, open }) {
  const rows = items.map((item) => {
    const r = row(item);
    const el = document.createElement("div");
    el.className = r.id === currentId ? "gitem cur" : "gitem";
    el.setAttribute("data-id", String(r.id));
    if (r.faded) el.style.opacity = "0.55";
    const dot = document.createElement("span");
    dot.className = "cdot";
    dot.style.background = r.colour;
    const nm = document.createElement("span");
    nm.className = "nm";
    nm.textContent = r.name;
    nm.title = r.title ?? r.name;
    const meta = document.createElement("span");
    meta.className = "meta";
    meta.textContent = r.meta;
    el.append(dot, nm, meta);
    el.addEventListener("click", () => choose(r.id));
    if (open) el.addEventListener("dblclick", () => open(r.id));
    return el;
  });
  list.replaceChildren(...rows);
}

/**
 * @param {HTMLElement} list
 * @param {Array<{id, name, farbe, plzs}>} gebiete
 * @param {number|null} currentId
 * @param {{choose: (id: number) => void, open: (id: number) => void}} on
 *   choose: a click on a row; open: a double click (zooms to it)
 */
export function renderTerritoryRows(list, gebiete, currentId, on) {
  renderRows(list, gebiete, {
    row: (t) => ({ id: t.id, colour: t.farbe, name: t.name, meta: sizeText(t.plzs.length) }),
    currentId,
    choose: on.choose,
    open: on.open,
  });
}
