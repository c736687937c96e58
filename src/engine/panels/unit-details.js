// What the unit dialog shows of a drawn unit or territory, and the change
// its fields make to the map state.
import { fmtInt } from "../../common/numbers.js";
import { createUnitDialog } from "./unit-dialog.js";
import { sizeText } from "./territory-list.js";
import { territoryIdOfKey, plzStats, setData, updateTerritory, unitData, territoryData } from "../state/index.js";

/** The dialog's fields for `key` under state `st` and base map `base`; null for a key not drawn. */
export function describeUnit(key, st, base, lookup) {
  const tid = territoryIdOfKey(key);
  if (tid !== null) {
    const t = st.gebiete.find((x) => x.id === tid);
    if (!t) return null;
    const d = territoryData(st, t, base);
    const stats = plzStats(t.plzs, lookup);
    const pop = stats.population ? ` · ${stats.partial ? "DE-Einw." : "Einw."} ${fmtInt.format(stats.population)}` : "";
    return {
      title: "Gebiet bearbeiten", name: t.name, nameEditable: true, wert: d.wert, beschreibung: d.beschreibung,
      farbe: t.farbe, neutralAllowed: false, info: sizeText(t.plzs.length) + pop,
    };
  }
  const g = base.groupOf.get(key);
  if (g === undefined) return null;
  const d = unitData(st, key, base.plzLists[g]);
  const n = base.memberStart[g + 1] - base.memberStart[g];
  return {
    title: "Fläche bearbeiten", name: base.names[g], nameEditable: false, wert: d.wert, beschreibung: d.beschreibung,
    farbe: d.farbe, neutralAllowed: true, info: `${fmtInt.format(n)} PLZ · Einw. ${fmtInt.format(base.pop[g])}`,
  };
}

/**
 * [next state, commit options] of the dialog's fields for `key`: a
 * territory's name shows in its list and shape, so it is a territory change.
 */
export function unitFieldsChange(key, fields, st) {
  const next = setData(st, key, { wert: fields.wert, beschreibung: fields.beschreibung, farbe: fields.farbe });
  const tid = territoryIdOfKey(key);
  if (tid !== null) return [updateTerritory(next, tid, { name: fields.name }), { territories: true }];
  return [next, { repaint: [key] }];
}

/** The unit dialog of the drawn map: it shows the fields and commits their change. */
export function createUnitDetailsDialog({ store, renderer, lookup }) {
  return createUnitDialog({
    describe: (key) => describeUnit(key, store.state, renderer.base, lookup),
    apply: (key, fields) => store.commit(...unitFieldsChange(key, fields, store.state)),
    report: (m, e) => globalThis.k(m, e),
    shapeOf: (key) => (renderer.isDrawn(key) ? renderer.pathOf(key) : undefined),
  });
}
