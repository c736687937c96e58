// The table view under the map: one row per drawn unit of the base map and
// one per territory, with "Gebiet zuordnen", value, description and colour.
// Its pieces: the rows and their filter (table-model.js), the window of
// rows built for the scroll position (table-scroll.js), the body that keeps
// what it can of them (table-body.js), what the fields and buttons do
// (table-edits.js). Here they are tied to the page and the engine's events.
import { $ } from "../../common/dom.js";
import { createRowModel } from "./table-model.js";
import { createBodyWindow } from "./table-body.js";
import { createScrollWindow } from "./table-scroll.js";
import { createTableEdits } from "./table-edits.js";

/** `fn` at the next frame, once however often it is asked for before. */
function onceAFrame(fn) {
  let queued = false;
  return () => {
    if (queued) return;
    queued = true;
    requestAnimationFrame(() => {
      queued = false;
      fn();
    });
  };
}

/**
 * The table view's state and what changes it.
 * @param {object} engine the engine (main.js): base map, state, selection,
 *   territories, `commit`, `isDrawn`
 * @param {(text: string, isError: boolean) => void} notify the notice line
 */
function createTableView(engine, notify) {
  let open = false;
  const pending = new Map();
  const model = createRowModel(engine);
  const rows = createBodyWindow(() => $("utBody"));
  const win = createScrollWindow({ engine, model, rows, pending });
  const render = () => open && win.render();
  const refreshSoon = onceAFrame(() => refresh());
  const edits = createTableEdits({ engine, model, pending, rows, render, refreshSoon, notify });

  function showCount() {
    const count = $("utCount");
    if (count) count.textContent = model.countText();
  }

  /** The map was drawn anew: its rows are listed anew. */
  function relist() {
    model.rebuild();
    for (const key of pending.keys()) if (!engine.isDrawn(key)) pending.delete(key);
    showCount();
    rows.stale();
  }

  /** The map state or selection changed (`rebuild`: the map was drawn anew). */
  function refresh({ rebuild = false } = {}) {
    if (!open) return;
    if (rebuild) relist();
    else rows.stale();
    render();
  }

  // Measured once the frame has laid the table out.
  const scrolled = onceAFrame(() => open && win.scrolled());

  function setOpen(on) {
    open = on;
    // Column widths from the head alone: laid out by content, they would
    // jump with the names of the rows that happen to be in the window.
    const table = $("unitTable");
    if (table && on) table.style.tableLayout = "fixed";
    $("tablewrap")?.classList.toggle("open", on);
    if (on) {
      relist();
      win.showTop();
      scrolled();
    } else rows.clear();
    // The map area changed its size.
    window.dispatchEvent(new Event("resize"));
  }

  function filterTyped(text) {
    model.setFilter(text);
    // Scrolled first, while only the filter field waits for layout.
    const sc = $("unitTable")?.parentElement;
    if (sc) sc.scrollTop = 0;
    if (!open) return;
    showCount();
    win.showTop();
    scrolled();
  }

  return {
    edits,
    setOpen,
    toggle: () => setOpen(!open),
    refresh,
    refreshSoon,
    filterTyped,
    scrolled,
    fitSpacers: win.fitSpacers,
    /** A whole new state: entries typed for the old one are void. */
    dropPending: () => pending.clear(),
  };
}

/**
 * The table view's listeners on the page and the engine, added and removed
 * as one.
 * @param {ReturnType<typeof createTableView>} view
 * @param {{on: (event: string, fn: Function) => void}} engine
 */
function tableViewHooks(view, engine) {
  let on = false;
  const buttons = { tbTable: view.toggle, utClose: () => view.setOpen(false), utApply: view.edits.applyColumn, utClear: view.edits.clearColumn };
  const onClick = (e) => {
    const id = e.target instanceof Element ? e.target.closest("button")?.id : undefined;
    if (id && Object.hasOwn(buttons, id)) buttons[id]();
  };
  const isField = (el) => el instanceof HTMLInputElement && !!el.dataset.col;
  const onChange = (e) => isField(e.target) && view.edits.fieldChanged(e.target);
  const onInput = (e) => {
    if (e.target instanceof HTMLInputElement && e.target.id === "utFilter") view.filterTyped(e.target.value);
    else if (isField(e.target) && e.target.dataset.col === "gebiet") view.edits.assignmentTyped(e.target);
  };
  // Enter in a field commits it as leaving it does.
  const onKey = (e) => e.key === "Enter" && isField(e.target) && e.target.blur();
  const rowStyles = new MutationObserver((records) => {
    if (records.some((r) => !r.target.closest?.(".utSpacer"))) view.fitSpacers();
  });
  // The engine has no way to take a listener back: while off, they pass.
  const when = (fn) => (arg) => on && fn(arg);
  engine.on("drawn", when(() => view.refresh({ rebuild: true })));
  // Territory changes draw the map anew ("drawn"); other changes only
  // touch the fields of the rows.
  engine.on("state", when(({ whole } = {}) => {
    if (whole) view.dropPending();
    view.refreshSoon();
  }));
  // The selected units' rows are built wherever they are.
  engine.on("selection", when(view.refreshSoon));

  const page = () => [[document, "click", onClick], [$("tablewrap"), "change", onChange], [$("tablewrap"), "input", onInput], [$("tablewrap"), "keydown", onKey], [$("unitTable")?.parentElement, "scroll", view.scrolled]];
  return {
    addHooks() {
      on = true;
      for (const [target, type, fn] of page()) target?.addEventListener(type, fn);
      const tb = $("utBody");
      if (tb) rowStyles.observe(tb, { subtree: true, attributes: true, attributeFilter: ["style"] });
    },
    removeHooks() {
      on = false;
      for (const [target, type, fn] of page()) target?.removeEventListener(type, fn);
      rowStyles.disconnect();
    },
  };
}

export function installTableView(engine) {
  const view = createTableView(engine, (text, isError) => globalThis.k(text, isError));
  tableViewHooks(view, engine).addHooks();
  // Not a state member: the table starts closed, whatever the browser
  // brought back.
  $("tablewrap")?.classList.remove("open");
  return view;
}
