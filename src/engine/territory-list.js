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
 * @param {(id: number) => void} choose called on a click on a row
 */
export function renderTerritoryRows(list, gebiete, currentId, choose) {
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
    row.addEventListener("click", () => choose(t.id));
    return row;
  });
  list.replaceChildren(...rows);
}
