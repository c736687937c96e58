import { test } from "node:test";
import assert from "node:assert/strict";
import { createStore } from "./store.js";

// A store whose hooks write down what they were asked, in order.
function recordingStore() {
  const log = [];
  const store = createStore({
    state: { n: 0 },
    redraw: (st, keys) => log.push(["redraw", st.n, keys === undefined ? "kept" : [...keys]]),
    showSettings: (st) => log.push(["settings", st.n]),
    save: () => log.push(["save"]),
  });
  store.on("state", (e) => log.push(["state", e, store.state.n]));
  return { store, log };
}

test("each kind of change renders what it touches, announces it, then saves", () => {
  const cases = [
    ["a plain change", (s) => s.commit({ n: 1 }), [["state", { whole: false, repaint: null }, 1], ["save"]]],
    ["a quiet change", (s) => s.commit({ n: 1 }, { quiet: true }), [["save"]]],
    ["a change of fills", (s) => s.commit({ n: 1 }, { repaint: ["a"] }), [["state", { whole: false, repaint: ["a"] }, 1], ["save"]]],
    // The drawing paints every fill: a repaint asked for with it is not passed on.
    ["a territory change", (s) => s.commit({ n: 1 }, { territories: true, repaint: true }),
      [["redraw", 1, "kept"], ["state", { whole: false }, 1], ["save"]]],
    ["a territory change with its selection", (s) => s.commit({ n: 1 }, { territories: true, selection: ["b"] }),
      [["redraw", 1, ["b"]], ["state", { whole: false }, 1], ["save"]]],
    // The controls take the settings before the map is drawn from them.
    ["a whole state", (s) => s.replaceWhole({ n: 2 }, []), [["settings", 2], ["redraw", 2, []], ["state", { whole: true }, 2], ["save"]]],
    ["a whole state keeping the selection", (s) => s.replaceWhole({ n: 2 }), [["settings", 2], ["redraw", 2, "kept"], ["state", { whole: true }, 2], ["save"]]],
  ];
  for (const [name, change, expected] of cases) {
    const { store, log } = recordingStore();
    change(store);
    assert.deepEqual(log, expected, name);
  }
});

test("listeners of an event run in the order they came, each with the event's argument", () => {
  const { store } = recordingStore();
  const got = [];
  store.on("view", (v) => got.push(["first", v]));
  store.on("view", (v) => got.push(["second", v]));
  store.emit("view", 3);
  store.emit("drawn");
  assert.deepEqual(got, [["first", 3], ["second", 3]]);
});

test("ids once held stay given: a state with fewer items lowers none of them", () => {
  const items = (...ids) => ids.map((id) => ({ id }));
  const store = createStore({ state: { gebiete: items(1, 2), gruppen: [], orte: items(4) }, redraw() {}, showSettings() {}, save() {} });
  assert.deepEqual(store.givenIds, { gebiete: 2, gruppen: 0, orte: 4 });
  store.commit({ gebiete: items(1, 2, 3), gruppen: items(1), orte: [] });
  // An undo, a project or a fresh start with fewer or lower ids.
  store.replaceWhole({ gebiete: items(1), gruppen: [], orte: items(2) });
  assert.deepEqual(store.givenIds, { gebiete: 3, gruppen: 1, orte: 4 });
  // A project with higher ids raises them.
  store.replaceWhole({ gebiete: items(9), gruppen: [], orte: [] });
  assert.deepEqual(store.givenIds, { gebiete: 9, gruppen: 1, orte: 4 });
});
