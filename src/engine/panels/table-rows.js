// The elements of the table view's body: one row per unit or territory with
// its name and the fields "Gebiet zuordnen", value, description and colour,
// and the spacer rows that stand for rows not built.
import { normaliseColour } from "../state/colours.js";
import { formatNumber } from "../io/numbers.js";
import { fmtInt } from "../../common/numbers.js";

// Shown by a colour field of a unit without a colour of its own.
const NO_COLOUR = "#c8ccd2";
const COLUMNS = ["gebiet", "wert", "beschreibung", "farbe"];

function textField(column, value, placeholder) {
  const input = document.createElement("input");
  input.type = "text";
  input.value = value;
  input.dataset.col = column;
  if (placeholder) input.placeholder = placeholder;
  return input;
}

function nameCell(row) {
  const nm = document.createElement("td");
  nm.className = "nm";
  nm.title = row.name;
  nm.append(row.name || "–");
  const meta = document.createElement("span");
  if (row.territory) {
    meta.className = "geb-badge";
    meta.textContent = ` GEBIET · ${fmtInt.format(row.count)} PLZ`;
  } else {
    meta.className = "hint";
    meta.textContent = row.count > 1 ? ` · ${fmtInt.format(row.count)} PLZ` : "";
  }
  nm.append(meta);
  return nm;
}

function colourField(farbe) {
  const c = document.createElement("input");
  c.type = "color";
  c.dataset.col = "farbe";
  c.value = normaliseColour(farbe ?? "") ?? NO_COLOUR;
  c.title = farbe ? farbe : "neutral";
  return c;
}

function field(col, row, data, pendingName) {
  if (col === "gebiet") return textField(col, pendingName ?? "", row.territory ? "umbenennen…" : "");
  if (col === "wert") return textField(col, formatNumber(data.wert), "");
  if (col === "beschreibung") return textField(col, data.beschreibung ?? "", "");
  return colourField(data.farbe);
}

/**
 * @param {{key: string, name: string, count: number, territory: boolean}} row
 * @param {{wert: number|null, beschreibung?: string, farbe?: string}} data the row's data
 * @param {string|undefined} pendingName its entry in "Gebiet zuordnen" not yet applied
 */
export function rowElement(row, data, pendingName) {
  const tr = document.createElement("tr");
  tr.dataset.k = row.key;
  if (pendingName !== undefined) tr.className = "pend";
  const cells = [nameCell(row)];
  for (const col of COLUMNS) {
    const td = document.createElement("td");
    td.append(field(col, row, data, pendingName));
    cells.push(td);
  }
  tr.append(...cells);
  return tr;
}

export function spacer(height) {
  const tr = document.createElement("tr");
  tr.className = "utSpacer";
  tr.setAttribute("aria-hidden", "true");
  const td = document.createElement("td");
  td.colSpan = 5;
  td.style.height = `${height}px`;
  td.style.padding = "0";
  td.style.border = "0";
  tr.append(td);
  return tr;
}
