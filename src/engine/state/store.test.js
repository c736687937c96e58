import { test } from "node:test";
import assert from "node:assert/strict";
import { createStore } from "./store.js";

// A store whose listeners and save write down what they were told, in order.
function recordingStore() {
  const log = [];
  const store = createStore({ state: { n: 0 }, save: () => log.push(["save"]) });
  store.on("settings", (st) => log.push(["settings", st.n]));
  store.on("draw", ({ state, territories, selection: keys }) => {
    if (territories) log.push(["redraw", state.n, keys === undefined ? "kept" : [...keys]]);
    else log.push(["draw", state.n]);
  });
  store.on("drawn", () => log.push(["drawn"]));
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
      [["redraw", 1, "kept"], ["drawn"], ["state", { whole: false }, 1], ["save"]]],
    ["a territory change with its selection", (s) => s.commit({ n: 1 }, { territories: true, selection: ["b"] }),
      [["redraw", 1, ["b"]], ["drawn"], ["state", { whole: false }, 1], ["save"]]],
    // The controls take the settings before the map is drawn from them.
    ["a whole state", (s) => s.replaceWhole({ n: 2 }, []),
      [["settings", 2], ["redraw", 2, []], ["drawn"], ["state", { whole: true }, 2], ["save"]]],
    ["a whole state keeping the selection", (s) => s.replaceWhole({ n: 2 }),
      [["settings", 2], ["redraw", 2, "kept"], ["drawn"], ["state", { whole: true }, 2], ["save"]]],
    // A switch of the base map draws it with the territories it has; the state is as it was.
    ["the base map switched", (s) => s.drawMap(), [["draw", 0], ["drawn"]]],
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
  store.viewChanged(3);
  store.placed([1, 2]);
  assert.deepEqual(got, [["first", 3], ["second", 3]]);
});

test("one save per change: a selection changed inside a change is kept by the change's own save", () => {
  const { store, log } = recordingStore();
  store.on("state", () => store.selectionChanged());
  store.commit({ n: 1 });
  assert.equal(log.filter(([what]) => what === "save").length, 1, "a change that moves the selection");
  log.length = 0;
  store.selectionChanged();
  store.viewChanged({});
  assert.deepEqual(log, [["save"], ["save"]], "a selection and a view changed by themselves");
});

test("ids once held stay given: a state with fewer items lowers none of them", () => {
  const items = (...ids) => ids.map((id) => ({ id }));
  const store = createStore({ state: { gebiete: items(1, 2), gruppen: [], orte: items(4) }, save() {} });
  assert.deepEqual(store.givenIds, { gebiete: 2, gruppen: 0, orte: 4 });
  store.commit({ gebiete: items(1, 2, 3), gruppen: items(1), orte: [] });
  // An undo, a project or a fresh start with fewer or lower ids.
  store.replaceWhole({ gebiete: items(1), gruppen: [], orte: items(2) });
  assert.deepEqual(store.givenIds, { gebiete: 3, gruppen: 1, orte: 4 });
  // A project with higher ids raises them.
  store.replaceWhole({ gebiete: items(9), gruppen: [], orte: [] });
  assert.deepEqual(store.givenIds, { gebiete: 9, gruppen: 1, orte: 4 });
});
