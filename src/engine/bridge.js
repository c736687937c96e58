// The engine's side of the studio shell: the object the studio's script
// reads the map state and the selection through (zelvoStudioBridge).
import { captureSnapshot, restoreSnapshot, groupStats } from "./state/index.js";
import { selectionStats, selectedNames, unitsForPlz } from "./state/selection.js";

export function createStudioBridge({ store, selection, renderer, geo, lookup, zoomToPlz }) {
  return {
    capture() {
      return captureSnapshot(store.state, selection.keys);
    },
    restore(snapshot) {
      const r = restoreSnapshot(snapshot, lookup);
      store.replaceWhole(r.state, r.selection);
    },
    groupStats(index) {
      return groupStats(store.state, index, lookup);
    },
    selectKeys: selection.select,
    removeSelection(key) {
      selection.select([key], "remove");
    },
    selectionStats: () => selectionStats(selection.keys, renderer.drawing(), geo, lookup),
    selectedNames: () => selectedNames(selection.keys, renderer.drawing()),
    units() {
      return renderer.base.units.slice();
    },
    unitPlzs(key) {
      const t = renderer.territories.get(key);
      if (t) return t.territory.plzs.slice();
      const g = renderer.base.groupOf.get(key);
      return g === undefined ? [] : renderer.base.plzLists[g].slice();
    },
    unitsForPlz: (plzs) => unitsForPlz(plzs, geo, renderer.drawing()),
    zoomToPlz,
  };
}
