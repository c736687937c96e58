// The rows of `gebListe`: one per territory in list order, built anew on
// every rendering (readers watch the list's children). Names reach the
// page as text only.
const fmtInt = new Intl.NumberFormat("de-DE", { maximumFractionDigits: 0 });

export function sizeText(count) {
  return `${fmtInt.format(count)} PLZ`;
}

/**
 * @param {HTMLElement} list
 * @param {Array<{id, name, farbe, plzs}>} gebiete
 * @param {number|null} currentId
 * @param {{choose: (id: number) => void, open: (id: number) => void}} on
 *   choose: a click on a row; open: a double click (zooms to it)
 */
export function renderTerritoryRows(list, gebiete, currentId, on) {
  const rows = gebiete.map((t) => {
    const row = document.createElement("div");
    row.className = t.id === currentId ? "gitem cur" : "gitem";
    row.setAttribute("data-id", String(t.id));
    const dot = document.createElement("span");
    dot.className = "cdot";
    dot.style.background = t.farbe;
    const nm = document.createElement("span");
    nm.className = "nm";
    nm.textContent = t.name;
    nm.title = t.name;
    const meta = document.createElement("span");
    meta.className = "meta";
    meta.textContent = sizeText(t.plzs.length);
    row.append(dot, nm, meta);
    row.addEventListener("click", () => on.choose(t.id));
    row.addEventListener("dblclick", () => on.open(t.id));
    return row;
  });
  list.replaceChildren(...rows);
}
