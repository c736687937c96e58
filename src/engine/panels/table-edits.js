// What the fields and buttons of the table view do: a value, description
// or colour goes into the map state when its field is left; "Gebiet
// zuordnen" only marks its row until "Gebiete aus Spalte bilden" applies
// the column or "Spalte leeren" discards it.
import { setData } from "../state/unit-data.js";
import { parseValue, formatNumber } from "../io/numbers.js";
import { guarded } from "../guarded.js";
import { applyAssignments } from "./table-assign.js";
import { pendingEntries } from "./table-window.js";
import { notANumber, NO_PENDING_TO_APPLY, NAMES_UNCHANGED, pendingDiscarded, assignmentNotice } from "./texts.js";

/**
 * @param {object} inputs
 * @param {object} inputs.engine the engine: its state, `commit`, `isDrawn`, `givenIds`
 * @param {ReturnType<import("./table-model.js").createRowModel>} inputs.model
 * @param {Map<string, string>} inputs.pending entries of "Gebiet zuordnen" not yet applied, by key
 * @param {ReturnType<import("./table-body.js").createBodyWindow>} inputs.rows the body's rows
 * @param {() => void} inputs.render shows the rows anew
 * @param {() => void} inputs.refreshSoon shows them anew at the next frame
 * @param {(text: string, isError: boolean) => void} inputs.notify the notice line
 */
export function createTableEdits({ engine, model, pending, rows, render, refreshSoon, notify }) {
  const rowOfField = (el) => model.rowOfKey(el.closest("tr")?.dataset.k);

  function commitData(row, patch) {
    const next = setData(engine.state, row.key, patch);
    // A territory's colour shows in its list row as well; its list follows
    // the territories.
    engine.commit(next, row.territory && "farbe" in patch ? { territories: true } : { repaint: [row.key] });
  }

  const commitField = guarded((row, col, el) => {
    if (col === "wert") commitData(row, { wert: parseValue(el.value) });
    else if (col === "beschreibung") commitData(row, { beschreibung: el.value.trim() });
    else if (col === "farbe") commitData(row, { farbe: el.value });
  });

  /** A field left after a change (Enter leaves it too). */
  function fieldChanged(el) {
    const row = rowOfField(el);
    if (!row) return;
    const col = el.dataset.col;
    if (col === "wert" && parseValue(el.value) === undefined) {
      notify(notANumber(el.value.trim()), true);
      el.value = formatNumber(model.dataOf(row).wert);
      return;
    }
    // Made anew whatever comes of it: the field shows the value as stored
    // ("1.234,5" as 1234,5), or the old one when the state refused it.
    // After the frame: the change comes while the focus moves on (Tab), and
    // a row replaced right then would lose the field it moves to.
    rows.forget(row.key);
    commitField(row, col, el);
    refreshSoon();
  }

  /** A keystroke in "Gebiet zuordnen": the row is pending while it holds a name. */
  function assignmentTyped(el) {
    const row = rowOfField(el);
    if (!row) return;
    if (el.value.trim()) pending.set(row.key, el.value);
    else pending.delete(row.key);
    el.closest("tr").classList.toggle("pend", pending.has(row.key));
    rows.typed(row.key, pending.get(row.key));
  }

  const applyColumn = guarded(() => {
    if (!pending.size) {
      notify(NO_PENDING_TO_APPLY, true);
      return;
    }
    const entries = pendingEntries(pending, model.rows, (key) => engine.isDrawn(key));
    const r = applyAssignments(engine.state, entries, model.unitPlzs, engine.givenIds);
    pending.clear();
    const text = assignmentNotice(r.counts);
    if (r.state !== engine.state) engine.commit(r.state, { territories: true });
    else render();
    notify(text ?? NAMES_UNCHANGED, false);
  });

  function clearColumn() {
    const n = pending.size;
    pending.clear();
    render();
    notify(pendingDiscarded(n), false);
  }

  return { fieldChanged, assignmentTyped, applyColumn, clearColumn };
}
