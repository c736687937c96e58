// The window of the table view: which of the shown rows stand in the body
// for the scroll position now, measured before anything is written, and
// the spacers sized for the rows between.
import { $ } from "../../common/dom.js";
import { windowRange, pinnedKeys, builtPositions, bodyLayout } from "./table-window.js";
import { keepFocus } from "./table-focus.js";

// A row's and the table's height before they have been measured.
const GUESSED_ROW_HEIGHT = 26;
const GUESSED_VIEW_HEIGHT = 390;
const NO_KEYS = new Map();

/**
 * @param {object} inputs
 * @param {{selection: Set<string>}} inputs.engine the selection, whose rows are always built
 * @param {ReturnType<import("./table-model.js").createRowModel>} inputs.model the shown rows
 * @param {ReturnType<import("./table-body.js").createBodyWindow>} inputs.rows the body's rows
 * @param {Map<string, string>} inputs.pending entries of "Gebiet zuordnen" not yet applied
 */
export function createScrollWindow({ engine, model, rows, pending }) {
  const body = () => $("utBody");
  const scroller = () => $("unitTable")?.parentElement;
  let rowHeight = 0;
  let now = [-1, -1];
  // Rows built for the window alone, not because they are always built.
  let windowRows = new WeakSet();

  /** The room the built territory rows take now (none when a view hides them). */
  function territoryHeight() {
    const { shown, territoryCount } = model.view;
    let sum = 0;
    for (let i = 0; i < territoryCount; i++) sum += rows.rowOf(shown[i].key)?.offsetHeight ?? 0;
    return sum;
  }

  let viewHeight = 0;

  /** The window for the scroll position now; reads the layout. */
  function visibleRange() {
    const sc = scroller();
    const headH = $("unitTable")?.tHead?.offsetHeight ?? 0;
    viewHeight = sc?.clientHeight || viewHeight;
    // The territory rows stand first and are always built, so the unit
    // rows begin after whatever room they really take.
    const top = Math.max(0, (sc?.scrollTop ?? 0) - headH - territoryHeight());
    return rangeAt(top);
  }

  function rangeAt(top) {
    const { shown, territoryCount } = model.view;
    return windowRange({ count: shown.length, territoryCount, top, viewHeight: viewHeight || GUESSED_VIEW_HEIGHT, rowHeight: rowHeight || GUESSED_ROW_HEIGHT });
  }

  /** Shows the rows of the window `range` (by default the one for the scroll position now). */
  function render(range = visibleRange()) {
    const tb = body();
    if (!tb) return;
    const [from, to] = (now = range);
    const h = rowHeight || GUESSED_ROW_HEIGHT;
    const { shown, territoryCount } = model.view;
    // The positions of keys are looked up only for a selection.
    const positions = builtPositions(from, to, territoryCount, engine.selection, engine.selection.size ? model.view.indexOfKey : NO_KEYS);
    keepFocus(tb, () => {
      const built = rows.render({ layout: bodyLayout(positions, shown.length), shown, rowHeight: h, data: model.dataOf, pendingOf: (key) => pending.get(key) });
      const pinned = pinnedKeys(engine.selection, shown, territoryCount);
      windowRows = new WeakSet();
      for (const [key, tr] of built) if (!pinned.has(key)) windowRows.add(tr);
    });
  }

  // The spacers were sized with a guess until a row could be measured,
  // once per page, when the layout is clean.
  function measureRowHeight() {
    const first = body()?.querySelector("tr[data-k]");
    if (!first || first.offsetHeight <= 0) return false;
    rowHeight = first.offsetHeight;
    return Math.abs(rowHeight - GUESSED_ROW_HEIGHT) > 0.5;
  }

  /**
   * The rows from the top, at the height the table had before: for a table
   * just opened (a hidden one keeps no scroll position) or scrolled to its
   * top by a filter. Nothing is measured here, where the layout waits for
   * the rows (and the map area for its new size).
   */
  function showTop() {
    render(rangeAt(0));
  }

  /** After a scroll or a frame of layout: rows are made only when the window moved. */
  function scrolled() {
    const resized = !rowHeight && measureRowHeight();
    const range = visibleRange();
    if (resized || range[0] !== now[0] || range[1] !== now[1]) render(range);
  }

  // The studio's view tabs hide rows by their inline display. A view that
  // hides window rows shows only the rows that are always built (the
  // territories, the selection); the spacers, which stand for the rows
  // between, then take no room either, or the view would be mostly blank.
  function fitSpacers() {
    const tb = body();
    if (!tb) return;
    let hidden = false;
    for (const tr of tb.children) {
      if (windowRows.has(tr) && tr.style.display === "none") {
        hidden = true;
        break;
      }
    }
    const display = hidden ? "none" : "";
    for (const tr of tb.children) if (tr.classList.contains("utSpacer") && tr.style.display !== display) tr.style.display = display;
  }

  return { render, showTop, scrolled, fitSpacers };
}
