// The table view under the map: one row per drawn unit of the base map and
// one per territory, with "Gebiet zuordnen", value, description and colour.
// The list is windowed (table-window.js): only the rows in and around the
// visible part of the scrolling table exist, between spacer rows that keep
// the scroll height; hidden territory rows take no room, which the window
// allows for.
import { setData, unitData, territoryData } from "../state/unit-data.js";
import { territoryIdOfKey } from "../state/territories.js";
import { parseValue, formatNumber } from "../io/numbers.js";
import { applyAssignments } from "./table-assign.js";
import { filterRows, rowCountText, windowRange, pinnedKeys, builtPositions, bodyLayout, pendingEntries } from "./table-window.js";
import { rowElement, spacer } from "./table-rows.js";
import { $ } from "../../common/dom.js";
import { reportFailure } from "../../common/failure.js";
import { notANumber, NO_PENDING_TO_APPLY, NAMES_UNCHANGED, pendingDiscarded, assignmentNotice } from "./texts.js";

const G = globalThis;

export function installTableView(engine) {
  let open = false;
  // All rows of the drawn map: {key, name, lower, count, territory}; built
  // anew when the map was drawn, read while open.
  let rows = null;
  let shownRows = [];
  let indexOfKey = new Map(); // key -> position in shownRows
  let territoryCount = 0; // territory rows, at the start of shownRows
  let filterText = "";
  // Entries of "Gebiet zuordnen" not yet applied: unit key -> text.
  const pending = new Map();
  let rowHeight = 0;
  let windowFrom = -1;
  let windowTo = -1;
  let scrollQueued = false;

  const wrap = () => $("tablewrap");
  const body = () => $("utBody");
  const scroller = () => $("unitTable")?.parentElement;

  // Lower-case names per base map, for the filter.
  const lowerNames = new WeakMap();
  function lowerOf(b) {
    let l = lowerNames.get(b);
    if (!l) lowerNames.set(b, (l = b.names.map((n) => String(n).toLowerCase())));
    return l;
  }

  function buildRows() {
    const out = [];
    const b = engine.base;
    const lower = lowerOf(b);
    for (const [key, s] of engine.territories()) {
      const name = s.territory.name;
      out.push({ key, name, lower: name.toLowerCase(), count: s.territory.plzs.length, territory: true });
    }
    for (let g = 0; g < b.units.length; g++) {
      const u = b.units[g];
      out.push({ key: u.key, name: u.name, lower: lower[g], count: u.count, territory: false });
    }
    rows = out;
    for (const key of pending.keys()) if (!engine.isDrawn(key)) pending.delete(key);
  }

  function applyFilter() {
    let filtered;
    ({ shown: shownRows, indexOfKey, territoryCount, filtered } = filterRows(rows, filterText));
    const count = $("utCount");
    if (count) count.textContent = rowCountText(shownRows.length, rows.length, filtered);
  }

  function dataOf(row) {
    const st = engine.state;
    if (row.territory) {
      const t = st.gebiete.find((x) => x.id === territoryIdOfKey(row.key));
      return t ? territoryData(st, t, engine.base) : { wert: null, beschreibung: "", farbe: "" };
    }
    const g = engine.base.groupOf.get(row.key);
    return unitData(st, row.key, g === undefined ? [] : engine.base.plzLists[g]);
  }

  // Rows built for the window alone, not because they are always built.
  let windowRows = new WeakSet();

  // The studio's view tabs hide rows by their inline display. A view that
  // hides window rows shows only the rows that are always built (the
  // territories, the selection); the spacers, which stand for the rows
  // between, then take no room either, or the view would be mostly blank.
  function fitSpacers() {
    const tb = body();
    if (!tb) return;
    let filtered = false;
    for (const tr of tb.children) {
      if (windowRows.has(tr) && tr.style.display === "none") {
        filtered = true;
        break;
      }
    }
    const display = filtered ? "none" : "";
    for (const tr of tb.children) if (tr.classList.contains("utSpacer") && tr.style.display !== display) tr.style.display = display;
  }
  const rowStyles = new MutationObserver((records) => {
    if (records.some((r) => !r.target.classList?.contains("utSpacer"))) fitSpacers();
  });
  if (body()) rowStyles.observe(body(), { subtree: true, attributes: true, attributeFilter: ["style"] });

  function visibleRange() {
    const sc = scroller();
    const headH = $("unitTable")?.tHead?.offsetHeight ?? 0;
    // The territory rows stand first and are always built; a view that
    // hides them leaves them no height, so the unit rows begin after
    // whatever room they really take.
    const top = Math.max(0, (sc?.scrollTop ?? 0) - headH - territoryHeight());
    return windowRange({ count: shownRows.length, territoryCount, top, viewHeight: sc?.clientHeight || 300, rowHeight: rowHeight || 26 });
  }

  /** The room the built territory rows take now (none when hidden). */
  function territoryHeight() {
    const tb = body();
    if (!tb || !territoryCount) return 0;
    let sum = 0;
    let seen = 0;
    for (const tr of tb.children) {
      if (seen >= territoryCount) break;
      if (!tr.dataset.k) continue;
      sum += tr.offsetHeight;
      seen++;
    }
    return sum;
  }

  // Every rendering replaces the rows; a field being edited keeps focus
  // and caret across it.
  function render() {
    const tb = body();
    if (!tb || !open) return;
    const focus = focusedField();
    const [from, to] = visibleRange();
    windowFrom = from;
    windowTo = to;
    const h = rowHeight || 26;
    const pinned = pinnedKeys(engine.selection, shownRows, territoryCount);
    windowRows = new WeakSet();
    const positions = builtPositions(from, to, territoryCount, engine.selection, indexOfKey);
    const out = bodyLayout(positions, shownRows.length).map((part) => {
      if (typeof part !== "number") return spacer(part.gap * h);
      const row = shownRows[part];
      const tr = rowElement(row, dataOf(row), pending.get(row.key));
      if (!pinned.has(row.key)) windowRows.add(tr);
      return tr;
    });
    tb.replaceChildren(...out);
    if (!rowHeight) {
      const first = tb.querySelector("tr[data-k]");
      if (first && first.offsetHeight > 0) {
        rowHeight = first.offsetHeight;
        // The spacers were sized with a guess.
        if (Math.abs(rowHeight - h) > 0.5) return render();
      }
    }
    restoreFocus(focus);
  }

  function focusedField() {
    const el = document.activeElement;
    if (!(el instanceof HTMLInputElement) || !body()?.contains(el)) return null;
    return { key: el.closest("tr")?.dataset.k, col: el.dataset.col, start: el.selectionStart, end: el.selectionEnd, value: el.value };
  }

  function restoreFocus(f) {
    if (!f?.key) return;
    const tr = [...body().children].find((r) => r.dataset.k === f.key);
    const el = tr?.querySelector(`input[data-col="${f.col}"]`);
    if (!el) return;
    if (el.type === "text") el.value = f.value;
    el.focus({ preventScroll: true });
    if (el.type === "text" && f.start !== null) el.setSelectionRange(f.start, f.end);
  }

  function refresh({ rebuild = false } = {}) {
    if (!open) return;
    if (rebuild || !rows) buildRows();
    applyFilter();
    render();
  }

  function setOpen(on) {
    open = on;
    // Column widths from the head alone: laid out by content, they would
    // jump with the names of the rows that happen to be in the window.
    const table = $("unitTable");
    if (table && on) table.style.tableLayout = "fixed";
    wrap()?.classList.toggle("open", on);
    if (on) refresh({ rebuild: true });
    else rows = null;
    // The map area changed its size.
    window.dispatchEvent(new Event("resize"));
  }

  // ---- edits ----------------------------------------------------------------
  // A field's row is one of the shown rows, which it was built from.
  function rowOf(el) {
    const i = indexOfKey.get(el.closest("tr")?.dataset.k);
    return i === undefined ? null : shownRows[i];
  }

  function commitData(row, patch) {
    const next = setData(engine.state, row.key, patch);
    // A territory's colour shows in its list row as well; its list follows
    // the territories.
    engine.commit(next, row.territory && "farbe" in patch ? { territories: true } : { repaint: [row.key] });
  }

  function onChange(e) {
    const el = e.target;
    if (!(el instanceof HTMLInputElement) || !el.dataset.col) return;
    const row = rowOf(el);
    if (!row) return;
    const col = el.dataset.col;
    try {
      if (col === "wert") {
        const n = parseValue(el.value);
        if (n === undefined) {
          G.k(notANumber(el.value.trim()), true);
          el.value = formatNumber(dataOf(row).wert);
          return;
        }
        commitData(row, { wert: n });
      } else if (col === "beschreibung") commitData(row, { beschreibung: el.value.trim() });
      else if (col === "farbe") commitData(row, { farbe: el.value });
    } catch (err) {
      reportFailure(err);
      render();
    }
  }

  // Typing in "Gebiet zuordnen" only marks the row; nothing changes before
  // "Gebiete aus Spalte bilden".
  function onInput(e) {
    const el = e.target;
    if (el instanceof HTMLInputElement && el.id === "utFilter") {
      filterText = el.value;
      const sc = scroller();
      if (sc) sc.scrollTop = 0;
      if (open) {
        applyFilter();
        render();
      }
      return;
    }
    if (!(el instanceof HTMLInputElement) || el.dataset.col !== "gebiet") return;
    const row = rowOf(el);
    if (!row) return;
    if (el.value.trim()) pending.set(row.key, el.value);
    else pending.delete(row.key);
    el.closest("tr").classList.toggle("pend", pending.has(row.key));
  }

  function applyColumn() {
    if (!pending.size) {
      G.k(NO_PENDING_TO_APPLY, true);
      return;
    }
    const entries = pendingEntries(pending, rows ?? [], (key) => engine.isDrawn(key));
    const b = engine.base;
    const unitPlzs = (key) => {
      const g = b.groupOf.get(key);
      return g === undefined ? [] : b.plzLists[g];
    };
    let r;
    try {
      r = applyAssignments(engine.state, entries, unitPlzs, engine.givenIds);
    } catch (err) {
      reportFailure(err);
      return;
    }
    pending.clear();
    const text = assignmentNotice(r.counts);
    if (r.state !== engine.state) engine.commit(r.state, { territories: true });
    else render();
    G.k(text ?? NAMES_UNCHANGED, false);
  }

  function clearColumn() {
    const n = pending.size;
    pending.clear();
    render();
    G.k(pendingDiscarded(n), false);
  }

  // ---- wiring ---------------------------------------------------------------
  document.addEventListener("click", (e) => {
    const t = e.target instanceof Element ? e.target.closest("button") : null;
    if (!t) return;
    if (t.id === "tbTable") setOpen(!open);
    else if (t.id === "utClose") setOpen(false);
    else if (t.id === "utApply") applyColumn();
    else if (t.id === "utClear") clearColumn();
  });
  const tw = wrap();
  tw?.addEventListener("change", onChange);
  tw?.addEventListener("input", onInput);
  // Enter in a field commits it as leaving it does.
  tw?.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && e.target instanceof HTMLInputElement && e.target.dataset.col) e.target.blur();
  });
  scroller()?.addEventListener("scroll", () => {
    if (!open || scrollQueued) return;
    scrollQueued = true;
    requestAnimationFrame(() => {
      scrollQueued = false;
      const [from, to] = visibleRange();
      if (from !== windowFrom || to !== windowTo) render();
    });
  });

  engine.on("drawn", () => refresh({ rebuild: true }));
  // Territory changes draw the map anew ("drawn"); other changes only
  // touch the fields of the rows.
  // After the frame: a field's change event comes while the focus moves on
  // (Tab), and rows replaced right then would lose the field it moves to.
  let queued = false;
  function refreshSoon() {
    if (!open || queued) return;
    queued = true;
    requestAnimationFrame(() => {
      queued = false;
      refresh();
    });
  }
  engine.on("state", ({ whole } = {}) => {
    if (whole) pending.clear();
    refreshSoon();
  });
  // The selected units' rows are built wherever they are.
  engine.on("selection", refreshSoon);

  // Not a state member: the table starts closed, whatever the browser
  // brought back.
  wrap()?.classList.remove("open");
}
