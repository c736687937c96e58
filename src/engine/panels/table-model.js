// The rows of the table view: one per territory, then one per unit of the
// drawn base map, narrowed by the filter. The list is made when the map is
// drawn and filtered when the filter text changes; scrolling only reads it.
import { unitData, territoryData } from "../state/unit-data.js";
import { territoryIdOfKey } from "../state/territories.js";
import { filterRows, rowCountText } from "./table-window.js";

const NO_DATA = { wert: null, beschreibung: "", farbe: "" };

/**
 * @param {{base: object, state: object, territories: () => Iterable<[string, {territory: object}]>}} engine
 *   the drawn base map (`units`, `names`, `groupOf`, `plzLists`), the map
 *   state and the territories drawn as merged shapes
 */
export function createRowModel(engine) {
  let rows = [];
  let text = "";
  let all = filterRows(rows, "");
  let view = all;
  // Lower-case names per base map, for the filter: a base map is drawn
  // again and again, its names stay.
  const lowerNames = new WeakMap();

  function lowerOf(base) {
    let lower = lowerNames.get(base);
    if (!lower) lowerNames.set(base, (lower = base.names.map((n) => String(n).toLowerCase())));
    return lower;
  }

  /** The rows of what the map draws now. */
  function rebuild() {
    const out = [];
    const base = engine.base;
    const lower = lowerOf(base);
    for (const [key, shape] of engine.territories()) {
      const name = shape.territory.name;
      out.push({ key, name, lower: name.toLowerCase(), count: shape.territory.plzs.length, territory: true });
    }
    for (let g = 0; g < base.units.length; g++) {
      const u = base.units[g];
      out.push({ key: u.key, name: u.name, lower: lower[g], count: u.count, territory: false });
    }
    rows = out;
    all = filterRows(rows, "");
    view = filterRows(rows, text);
  }

  function setFilter(next) {
    text = next;
    view = text.trim() ? filterRows(rows, text, view) : all;
  }

  /** The postal keys of a unit of the drawn base map (none for any other key). */
  function unitPlzs(key) {
    const g = engine.base.groupOf.get(key);
    return g === undefined ? [] : engine.base.plzLists[g];
  }

  /** What a row shows of the map state now. */
  function dataOf(row) {
    const st = engine.state;
    if (!row.territory) return unitData(st, row.key, unitPlzs(row.key));
    const t = st.gebiete.find((x) => x.id === territoryIdOfKey(row.key));
    return t ? territoryData(st, t, engine.base) : NO_DATA;
  }

  return {
    rebuild,
    setFilter,
    dataOf,
    unitPlzs,
    /** Every row, unfiltered, in list order. */
    get rows() {
      return rows;
    },
    /**
     * What the filter leaves (table-window.js filterRows): `shown`, the rows
     * in list order, `territoryCount` of them territory rows at the start,
     * and `indexOfKey`, each shown key's position.
     */
    get view() {
      return view;
    },
    /** The shown row of a key, null when the filter leaves none. */
    rowOfKey(key) {
      const i = view.indexOfKey.get(key);
      return i === undefined ? null : view.shown[i];
    },
    countText: () => rowCountText(view.shown.length, rows.length, view.filtered),
  };
}
