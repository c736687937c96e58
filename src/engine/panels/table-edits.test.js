import { test } from "node:test";
import assert from "node:assert/strict";
import { defaultState } from "../state/defaults.js";
import { createTableEdits } from "./table-edits.js";
import { NO_PENDING_TO_APPLY } from "./texts.js";

// One unit row "D01" of a pretend table, its fields as plain objects.
function setup() {
  const notices = [];
  const calls = [];
  const rowClass = new Set();
  const engine = {
    state: defaultState(),
    givenIds: undefined,
    commit(next, how) {
      calls.push(["commit", how]);
      engine.state = next;
    },
    isDrawn: () => true,
  };
  const row = { key: "D01", name: "Dresden", count: 2, territory: false };
  const model = {
    rows: [row],
    rowOfKey: (key) => (key === "D01" ? row : null),
    dataOf: (r) => engine.state.flaechen[r.key] ?? { wert: null, beschreibung: "", farbe: "" },
    unitPlzs: () => ["D01067", "D01069"],
  };
  const rows = { forget: (key) => calls.push(["forget", key]), typed: (key, name) => calls.push(["typed", key, name]) };
  const pending = new Map();
  const edits = createTableEdits({
    engine, model, pending, rows,
    render: () => calls.push(["render"]),
    refreshSoon: () => calls.push(["soon"]),
    notify: (text, isError) => notices.push({ text, isError }),
  });
  const tr = { dataset: { k: "D01" }, classList: { toggle: (c, on) => (on ? rowClass.add(c) : rowClass.delete(c)) } };
  const field = (col, value) => ({ value, dataset: { col }, closest: () => tr });
  return { engine, edits, pending, notices, calls, rowClass, field };
}

test("a field left after a change: a number or text reaches the state, a bad number only a notice", () => {
  // [column, typed, stored data]
  for (const [col, typed, want] of [
    ["wert", "1.234,5", { wert: 1234.5, beschreibung: "", farbe: "" }],
    ["wert", "", undefined],
    ["beschreibung", "  Filiale ", { wert: null, beschreibung: "Filiale", farbe: "" }],
    ["farbe", "#e9823d", { wert: null, beschreibung: "", farbe: "#e9823d" }],
  ]) {
    const t = setup();
    t.edits.fieldChanged(t.field(col, typed));
    assert.deepEqual(t.engine.state.flaechen.D01, want, `${col} "${typed}"`);
    // The row is made anew at the next frame, never while the focus moves on.
    assert.deepEqual(t.calls.map(([c]) => c), ["forget", "commit", "soon"], `${col} "${typed}"`);
    assert.deepEqual(t.notices, []);
  }
  const t = setup();
  const el = t.field("wert", "12,5 kg");
  t.edits.fieldChanged(el);
  assert.deepEqual(t.calls, [], "nothing committed");
  assert.equal(t.notices[0].isError, true);
  assert.match(t.notices[0].text, /„12,5 kg“ ist keine Zahl/);
  assert.equal(el.value, "", "the field shows the stored value again");
});

test("Gebiet zuordnen: typing marks the row; applying forms the territory once; nothing pending is an error", () => {
  const t = setup();
  t.edits.applyColumn();
  assert.deepEqual(t.notices, [{ text: NO_PENDING_TO_APPLY, isError: true }]);

  t.edits.assignmentTyped(t.field("gebiet", "Ost"));
  assert.deepEqual([...t.pending], [["D01", "Ost"]]);
  assert.ok(t.rowClass.has("pend"));
  t.edits.assignmentTyped(t.field("gebiet", "  "));
  assert.equal(t.pending.size, 0, "a blank entry is none");
  assert.ok(!t.rowClass.has("pend"));
  assert.deepEqual(t.calls.filter(([c]) => c === "typed"), [["typed", "D01", "Ost"], ["typed", "D01", undefined]]);

  t.edits.assignmentTyped(t.field("gebiet", "Ost"));
  t.edits.applyColumn();
  assert.deepEqual(t.engine.state.gebiete.map((g) => [g.name, g.plzs]), [["Ost", ["D01067", "D01069"]]]);
  assert.equal(t.pending.size, 0);
  assert.deepEqual(t.calls.at(-1), ["commit", { territories: true }]);
  assert.equal(t.notices.at(-1).isError, false);

  t.edits.assignmentTyped(t.field("gebiet", "Neu"));
  t.edits.clearColumn();
  assert.equal(t.pending.size, 0);
  assert.deepEqual(t.notices.at(-1), { text: "1 offene Zuordnung verworfen.", isError: false });
});
