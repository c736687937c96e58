// Which rows of the table view are built. At the finest base map there are
// over 13,000 rows with four fields each, and laying out even two thousand
// of them takes about a second, so only the rows in and around the visible
// part exist, with spacers standing for the rows between. The territory
// rows (first) and the rows of selected units are always built, at their
// places in the list, so that whatever sorts the rows into territories and
// selection (the shell's view tabs) finds all of them.
import { fmtInt } from "../../common/numbers.js";

// Rows built above and below the visible part.
export const OVERSCAN = 30;
// Selected units whose rows are always built, at most; a larger selection
// shows through the window alone.
export const PIN_LIMIT = 500;

/**
 * The rows a filter text leaves, in list order, with the position of each
 * key (made when first asked for) and the count of territory rows at their
 * start. `narrower` is an earlier answer over the same rows: a text that
 * holds its text keeps only rows among its rows, so a name typed key by key
 * looks through fewer rows at each key.
 * @param {{key: string, lower: string, territory: boolean}[]} rows
 */
export function filterRows(rows, text, narrower = null) {
  const f = text.trim().toLowerCase();
  const from = narrower?.needle && f.includes(narrower.needle) ? narrower.shown : rows;
  const shown = f ? from.filter((r) => r.lower.includes(f)) : rows;
  let territoryCount = 0;
  for (let i = 0; i < shown.length; i++) if (shown[i].territory) territoryCount = i + 1;
  let index = null;
  return {
    shown,
    territoryCount,
    filtered: !!f,
    needle: f,
    get indexOfKey() {
      if (!index) {
        index = new Map();
        for (let i = 0; i < shown.length; i++) index.set(shown[i].key, i);
      }
      return index;
    },
  };
}

export function rowCountText(shownCount, totalCount, filtered) {
  return filtered ? `${fmtInt.format(shownCount)} / ${fmtInt.format(totalCount)} Zeilen` : `${fmtInt.format(totalCount)} Zeilen`;
}

/**
 * The window [from, to) over `count` rows: the rows a view of `viewHeight`
 * shows from `top` (measured from the first unit row, below the territory
 * rows), OVERSCAN more either side, never among the territory rows.
 */
export function windowRange({ count, territoryCount, top, viewHeight, rowHeight }) {
  const from = Math.min(count, territoryCount + Math.max(0, Math.floor(top / rowHeight) - OVERSCAN));
  const to = Math.min(count, territoryCount + Math.ceil((top + viewHeight) / rowHeight) + OVERSCAN);
  return [from, to];
}

/** The keys whose rows are built wherever the window stands. */
export function pinnedKeys(selection, shown, territoryCount) {
  const keys = new Set(selection.size > PIN_LIMIT ? [] : selection);
  for (let i = 0; i < territoryCount; i++) keys.add(shown[i].key);
  return keys;
}

/** Ascending positions to build: the territories, the window, the selection. */
export function builtPositions(from, to, territoryCount, selection, indexOfKey) {
  const out = [];
  for (let i = 0; i < Math.min(territoryCount, from); i++) out.push(i);
  for (let i = from; i < to; i++) out.push(i);
  if (selection.size > PIN_LIMIT) return out;
  const extra = [];
  for (const key of selection) {
    const i = indexOfKey.get(key);
    if (i !== undefined && i >= territoryCount && (i < from || i >= to)) extra.push(i);
  }
  if (!extra.length) return out;
  return out.concat(extra).sort((a, b) => a - b);
}

/**
 * The table body in order: a position for each built row, and for each run
 * of rows not built between or after them `{gap: rows}`.
 */
export function bodyLayout(positions, count) {
  const out = [];
  let next = 0; // the first position not yet built or spaced
  for (const i of positions) {
    if (i > next) out.push({ gap: i - next });
    out.push(i);
    next = i + 1;
  }
  if (next < count) out.push({ gap: count - next });
  return out;
}

/**
 * The pending entries of "Gebiet zuordnen" to apply, as {key, name}: those
 * of drawn units, in row order (territories first, then the units as
 * listed).
 */
export function pendingEntries(pending, rows, isDrawn) {
  const order = new Map(rows.map((r, i) => [r.key, i]));
  return [...pending]
    .filter(([key]) => isDrawn(key))
    .sort((a, b) => (order.get(a[0]) ?? 0) - (order.get(b[0]) ?? 0))
    .map(([key, name]) => ({ key, name }));
}
