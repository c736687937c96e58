// Which map elements a list row stands for, read from the map state of a
// fresh capture: a territory's merged outline, one site's symbol, or the
// symbols of every site of a group. Positions count the list's rows from 0.
import { digitsOf } from "./row-texts.js";

/**
 * The id of the site shown in row `position` of `soListe`, or undefined.
 * The list may be narrowed by its filter, so rows and sites are paired in
 * order, each row with the next site whose postal-code digits are the
 * row's `.meta` digits. A row without a postal code pairs with the next
 * site without one, so a site placed by a click is never mistaken for a
 * site it stands beside in a filtered list.
 */
export function siteOfRow(rowMetas, orte, position) {
  let pointer = 0;
  for (let i = 0; i < rowMetas.length && i <= position; i++) {
    const digits = digitsOf(rowMetas[i]);
    let found = -1;
    for (let j = pointer; j < orte.length; j++) {
      if (digitsOf(orte[j].plz) === digits) {
        found = j;
        break;
      }
    }
    if (found < 0) return undefined;
    if (i === position) return orte[found].id;
    pointer = found + 1;
  }
  return undefined;
}

/**
 * {areas: [territory id]} or {sites: [site id, ...]} for the row at
 * `position` of a list whose highlight kind is `kind` ("area", "site" or
 * "group"); empty lists where the state holds nothing there.
 */
export function targetsFor(kind, position, state, rowMetas = []) {
  if (kind === "area") {
    const t = state?.gebiete?.[position];
    return { areas: t ? [t.id] : [], sites: [] };
  }
  if (kind === "site") {
    const id = siteOfRow(rowMetas, state?.orte ?? [], position);
    return { areas: [], sites: id === undefined ? [] : [id] };
  }
  const g = state?.gruppen?.[position];
  if (!g) return { areas: [], sites: [] };
  return { areas: [], sites: (state.orte ?? []).filter((s) => s.g === g.id).map((s) => s.id) };
}
