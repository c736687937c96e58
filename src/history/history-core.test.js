// The history's stacks, debounce, muting and start against a fake engine
// and a fake clock.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHistory, STEP_DELAY_MS, MAX_UNDO_STEPS } from "./history-core.js";

/** setTimeout/clearTimeout on a clock that moves only when told. */
function fakeClock() {
  let now = 0;
  let nextId = 1;
  const due = new Map();
  return {
    set(fn, ms) {
      const id = nextId++;
      due.set(id, { at: now + ms, fn });
      return id;
    },
    clear(id) {
      due.delete(id);
    },
    /** Runs every timer due within `ms`, in time order, timers they set included. */
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let first = null;
        for (const [id, t] of due) if (t.at <= end && (!first || t.at < first[1].at)) first = [id, t];
        if (!first) break;
        due.delete(first[0]);
        now = first[1].at;
        first[1].fn();
      }
      now = end;
    },
  };
}

/**
 * An engine whose state is {n, sel}; `onRender` stands for the observers
 * that see the lists re-rendered by a restore.
 */
function fakeEngine() {
  const engine = {
    state: { n: 0, sel: [] },
    restores: [],
    onRender: () => {},
    capture: () => ({ state: { n: engine.state.n }, auswahl: engine.state.sel.slice() }),
    restore(snapshot) {
      engine.restores.push(snapshot);
      engine.state = { n: snapshot.state.n, sel: snapshot.auswahl.slice() };
      engine.onRender();
    },
  };
  return engine;
}

function setup({ starting = false } = {}) {
  const clock = fakeClock();
  const engine = fakeEngine();
  let events = 0;
  const history = createHistory({
    capture: () => engine.capture(),
    restore: (s) => engine.restore(s),
    changed: () => events++,
    timers: clock,
    starting,
  });
  engine.onRender = () => history.schedule();
  /** One user edit, in a task of its own: the engine changes, a trigger fires, the debounce runs out. */
  const edit = (n) => {
    clock.advance(0);
    engine.state = { ...engine.state, n };
    history.schedule();
    clock.advance(STEP_DELAY_MS);
  };
  return { clock, engine, history, edit, events: () => events };
}

const undoDepth = (history) => {
  let n = 0;
  while (history.canUndo()) {
    history.undo();
    n++;
  }
  return n;
};

test("at start nothing can be undone or redone and no event was sent", () => {
  const { history, events } = setup();
  assert.equal(history.canUndo(), false);
  assert.equal(history.canRedo(), false);
  assert.equal(events(), 0);
});

test("debounce: a burst of triggers less than 80 ms apart is one step, 80 ms after the last", () => {
  const { clock, engine, history, events } = setup();
  for (let i = 1; i <= 5; i++) {
    engine.state = { ...engine.state, n: i };
    history.schedule();
    clock.advance(STEP_DELAY_MS - 1);
  }
  assert.equal(history.canUndo(), false, "still inside the burst");
  clock.advance(1);
  assert.equal(history.canUndo(), true);
  assert.equal(events(), 1);
  history.undo();
  assert.equal(engine.state.n, 0, "one undo takes the whole burst back");
  assert.equal(history.canUndo(), false);
});

test("a trigger that changed nothing records no step and sends no event", () => {
  const { clock, history, events } = setup();
  history.schedule();
  clock.advance(1000);
  history.checkpoint();
  assert.equal(history.canUndo(), false);
  assert.equal(events(), 0);
});

test("31 steps leave 30: the state before the first is out of reach", () => {
  const { engine, history, edit } = setup();
  for (let i = 1; i <= MAX_UNDO_STEPS + 1; i++) edit(i);
  assert.equal(undoDepth(history), MAX_UNDO_STEPS);
  assert.equal(engine.state.n, 1);
  // Undo and redo together never hold more than the limit.
  let redone = 0;
  while (history.canRedo()) {
    history.redo();
    redone++;
  }
  assert.equal(redone, MAX_UNDO_STEPS);
  assert.equal(engine.state.n, MAX_UNDO_STEPS + 1);
});

test("undo and redo restore the recorded snapshots, each handed over as a fresh copy", () => {
  const { engine, history, edit, events } = setup();
  edit(1);
  engine.state = { ...engine.state, sel: ["D1"] };
  history.schedule();
  edit(2);
  const before = events();
  history.undo();
  assert.deepEqual(engine.capture(), { state: { n: 1 }, auswahl: [] }, "the burst of selection and n=2 went as one step");
  // The engine scribbles over what it was given: the stacks keep their own text.
  engine.restores.at(-1).state.n = 99;
  history.redo();
  assert.deepEqual(engine.capture(), { state: { n: 2 }, auswahl: ["D1"] });
  history.undo();
  assert.deepEqual(engine.capture(), { state: { n: 1 }, auswahl: [] });
  assert.notEqual(engine.restores[0], engine.restores[2], "each restore gets its own object");
  assert.equal(events() - before, 3, "one event per undo and redo");
});

test("a selection change alone is a step", () => {
  const { engine, history, clock } = setup();
  engine.state = { ...engine.state, sel: ["D2", "D3"] };
  history.schedule();
  clock.advance(STEP_DELAY_MS);
  history.undo();
  assert.deepEqual(engine.state.sel, []);
});

test("a new edit after an undo empties redo and sends the event", () => {
  const { history, edit, events } = setup();
  edit(1);
  edit(2);
  history.undo();
  assert.equal(history.canRedo(), true);
  const before = events();
  edit(3);
  assert.equal(history.canRedo(), false);
  assert.equal(events() - before, 1);
});

test("undo within 80 ms of an edit first records that edit, then takes it back", () => {
  const { engine, history, edit, clock } = setup();
  edit(1);
  engine.state = { ...engine.state, n: 2 };
  history.schedule();
  history.undo();
  assert.equal(engine.state.n, 1, "only the unrecorded edit went");
  assert.equal(history.canRedo(), true);
  clock.advance(1000);
  history.redo();
  assert.equal(engine.state.n, 2);
});

test("redo right after an unrecorded edit records it, which empties redo, and then does nothing", () => {
  const { engine, history, edit, clock } = setup();
  edit(1);
  history.undo();
  clock.advance(0);
  engine.state = { ...engine.state, n: 5 };
  history.schedule();
  history.redo();
  assert.equal(engine.state.n, 5);
  assert.equal(history.canRedo(), false);
  history.undo();
  assert.equal(engine.state.n, 0);
});

test("a restore is muted: its own re-rendering records no step, the next edit does", () => {
  const { engine, history, edit, clock } = setup();
  edit(1);
  edit(2);
  history.undo(); // the engine's render calls schedule while muted
  clock.advance(1000);
  assert.equal(history.canRedo(), true, "redo survived: nothing recorded after the restore");
  history.undo();
  clock.advance(1000);
  assert.equal(engine.state.n, 0);
  assert.equal(history.canUndo(), false);
  edit(7);
  assert.equal(history.canUndo(), true, "recording again");
  assert.equal(history.canRedo(), false);
});

test("what a restore's rendering changes before the zero-delay timer is no step either", () => {
  const { engine, history, edit, clock } = setup();
  edit(1);
  edit(2);
  // This engine finishes its rendering a moment later and touches the selection then.
  const restore = engine.restore;
  engine.restore = (s) => {
    restore(s);
    clock.set(() => {
      engine.state = { ...engine.state, sel: ["spät"] };
      history.schedule();
    }, 0);
  };
  history.undo();
  clock.advance(1000);
  assert.equal(history.canRedo(), true, "redo survived the restore's own after-effects");
});

test("the capture after a restore, not the stored snapshot, becomes the current one", () => {
  const { engine, history, edit, clock } = setup();
  edit(1);
  edit(2);
  // This engine drops the selection it is given.
  const restore = engine.restore;
  engine.restore = (s) => restore({ ...s, auswahl: [] });
  engine.state = { ...engine.state, sel: ["D9"] };
  history.schedule();
  clock.advance(STEP_DELAY_MS);
  history.undo(); // back to n=2 without the selection
  assert.deepEqual(engine.state, { n: 2, sel: [] });
  clock.advance(1000);
  history.checkpoint();
  assert.equal(history.canRedo(), true, "the dropped selection is no new step");
});

test("a restore that throws: error passed on, stacks as before, recording goes on", async (t) => {
  const cases = [
    { name: "throws before changing anything", partial: false },
    { name: "throws after changing the engine partly", partial: true },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const { engine, history, edit, clock, events } = setup();
      edit(1);
      edit(2);
      const restore = engine.restore;
      engine.restore = () => {
        if (c.partial) engine.state = { ...engine.state, n: 42 };
        engine.onRender();
        throw new Error("kaputt");
      };
      const before = events();
      assert.throws(() => history.undo(), /kaputt/);
      assert.equal(events(), before, "a failed undo is no step");
      assert.equal(history.canUndo(), true);
      assert.equal(history.canRedo(), false);
      engine.restore = restore;
      clock.advance(1000);
      if (c.partial) {
        // The partial change became a step of its own; undoing it brings back n=2.
        assert.equal(events(), before + 1);
        history.undo();
        assert.equal(engine.state.n, 2);
      }
      history.undo();
      assert.equal(engine.state.n, 1, "the step is still there and undoes");
      clock.advance(1000);
      edit(3);
      assert.equal(history.canRedo(), false, "recording again: the new edit emptied redo");
      history.undo();
      assert.equal(engine.state.n, 1);
    });
  }
});

test("during the page's start nothing is recorded; its changes join the first snapshot", () => {
  const { engine, history, clock, edit, events } = setup({ starting: true });
  engine.state = { ...engine.state, n: 5 }; // what a later start script sets
  history.schedule();
  history.finishStart();
  clock.advance(1000);
  assert.equal(history.canUndo(), false);
  assert.equal(events(), 0);
  edit(6);
  history.undo();
  assert.equal(engine.state.n, 5, "undo goes back to the state at the end of the start");
  assert.equal(history.canUndo(), false);
});
