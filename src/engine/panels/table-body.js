// The table body as a window over the shown rows. A scroll moves the
// window by a few rows: the rows still in it stay as they are, only those
// that come into it are made and those that leave it are taken out, so a
// page of scrolling costs a page of rows, not the whole window. Every other
// rendering (a change of the state or the selection, an edit) makes the
// rows anew.
import { rowElement, spacer } from "./table-rows.js";

/**
 * Makes `parent`'s children exactly `nodes`, in order, moving or removing
 * only the children that are not already where they belong.
 * @param {{firstChild: object|null, insertBefore: Function, removeChild: Function, replaceChildren: Function}} parent
 * @param {object[]} nodes
 */
export function reconcileChildren(parent, nodes) {
  const keep = new Set(nodes);
  let kept = 0;
  for (let c = parent.firstChild; c; c = c.nextSibling) if (keep.has(c)) kept++;
  // Mostly new (a filter typed, the table opened): one replacement costs
  // less than a removal and an insertion for each row.
  if (kept * 2 < nodes.length) {
    parent.replaceChildren(...nodes);
    return;
  }
  for (let c = parent.firstChild; c; ) {
    const next = c.nextSibling;
    if (!keep.has(c)) parent.removeChild(c);
    c = next;
  }
  let cur = parent.firstChild;
  for (const node of nodes) {
    if (node === cur) cur = cur.nextSibling;
    else parent.insertBefore(node, cur);
  }
}

/**
 * @param {() => HTMLTableSectionElement|null} body the table's body
 */
export function createBodyWindow(body) {
  // Rows now in the body: key -> {tr, its pending entry}.
  let built = new Map();
  const spacers = [];
  // Every row is made anew at the next rendering.
  let checkAll = true;
  const forgotten = new Set();

  function spacerAt(n, height) {
    if (!spacers[n]) spacers[n] = spacer(height);
    const cell = spacers[n].firstChild;
    const h = `${height}px`;
    if (cell.style.height !== h) cell.style.height = h;
    return spacers[n];
  }

  function rowFor(row, data, pendingName) {
    const old = built.get(row.key);
    // A rendering after a change of the state or the selection makes every
    // row anew, as readers that decorate new rows expect; a scroll keeps
    // the rows still in the window.
    if (old && !checkAll && !forgotten.has(row.key) && old.pending === pendingName) return old;
    return { tr: rowElement(row, data(row), pendingName), pending: pendingName };
  }

  /**
   * Shows `layout` (table-window.js bodyLayout: positions of `shown` and
   * gaps) with gaps of `rowHeight` pixels per row.
   * @returns {Map<string, HTMLTableRowElement>} the rows built, by key
   */
  function render({ layout, shown, rowHeight, data, pendingOf }) {
    const tb = body();
    if (!tb) return new Map();
    const next = new Map();
    let gaps = 0;
    const nodes = layout.map((part) => {
      if (typeof part !== "number") return spacerAt(gaps++, part.gap * rowHeight);
      const row = shown[part];
      const entry = rowFor(row, data, pendingOf(row.key));
      next.set(row.key, entry);
      return entry.tr;
    });
    reconcileChildren(tb, nodes);
    built = next;
    checkAll = false;
    forgotten.clear();
    return new Map([...next].map(([key, e]) => [key, e.tr]));
  }

  return {
    render,
    /** The state or the selection changed: the next rendering makes every row anew. */
    stale() {
      checkAll = true;
    },
    /** The row of `key` is made anew at the next rendering, whatever it shows. */
    forget(key) {
      forgotten.add(key);
    },
    /** A pending entry typed into a row's field is what the row shows now. */
    typed(key, pendingName) {
      const e = built.get(key);
      if (e) e.pending = pendingName;
    },
    rowOf: (key) => built.get(key)?.tr ?? null,
    /** Empties the body (the table closed): nothing stays to be kept. */
    clear() {
      built = new Map();
      body()?.replaceChildren();
    },
  };
}
