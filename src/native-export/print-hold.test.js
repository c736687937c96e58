import { test } from "node:test";
import assert from "node:assert/strict";
import { installPrintHold } from "./print-hold.js";

/**
 * Just enough DOM for the hold: one element whose attribute changes are
 * reported to observers after the changing code, as a microtask, like the
 * page's mutation observers.
 */
function fakeWindow({ viewBox = "0 0 800 600", withMap = true } = {}) {
  const observers = new Set();
  const attrs = new Map(viewBox === null ? [] : [["viewBox", viewBox]]);
  const map = {
    getAttribute: (n) => (attrs.has(n) ? attrs.get(n) : null),
    setAttribute(n, v) {
      attrs.set(n, String(v));
      for (const ob of observers) if (ob.options.attributeFilter.includes(n)) queueMicrotask(() => observers.has(ob) && ob.callback([{ attributeName: n }]));
    },
  };
  const listeners = {};
  const win = {
    printed: 0,
    observers,
    map,
    document: { getElementById: (id) => (id === "map" && withMap ? map : null) },
    MutationObserver: class {
      constructor(callback) {
        this.callback = callback;
      }
      observe(target, options) {
        assert.equal(target, map);
        this.options = options;
        observers.add(this);
      }
      disconnect() {
        observers.delete(this);
      }
    },
    addEventListener: (type, fn) => (listeners[type] ??= []).push(fn),
    fire: (type) => (listeners[type] ?? []).forEach((fn) => fn({ type })),
  };
  win.print = function () {
    assert.equal(this, win, "the previous print runs bound to the window");
    win.printed++;
    win.fire("beforeprint");
    return "printed";
  };
  return win;
}
const settle = () => new Promise((r) => setTimeout(r, 0));

test("while holding, every change of the viewBox is put back; afterprint lets the map move again", async () => {
  const win = fakeWindow();
  installPrintHold(win);
  assert.equal(win.print(), "printed", "the previous print's result comes back");
  assert.equal(win.printed, 1);
  assert.equal(win.observers.size, 1, "one observer, also after the print's own beforeprint");
  assert.deepEqual([...win.observers][0].options, { attributes: true, attributeFilter: ["viewBox"] });
  win.map.setAttribute("viewBox", "10 10 400 300");
  await settle();
  assert.equal(win.map.getAttribute("viewBox"), "0 0 800 600");
  win.fire("afterprint");
  assert.equal(win.observers.size, 0);
  win.map.setAttribute("viewBox", "10 10 400 300");
  await settle();
  assert.equal(win.map.getAttribute("viewBox"), "10 10 400 300");
});

test("a start while holding keeps the first extent; the next print records anew", async () => {
  const win = fakeWindow();
  installPrintHold(win);
  win.fire("beforeprint");
  win.map.setAttribute("viewBox", "1 1 2 2");
  await settle();
  win.fire("beforeprint");
  win.print();
  win.map.setAttribute("viewBox", "1 1 2 2");
  await settle();
  assert.equal(win.map.getAttribute("viewBox"), "0 0 800 600");
  assert.equal(win.observers.size, 1);
  win.fire("afterprint");
  win.map.setAttribute("viewBox", "5 5 50 50");
  win.fire("beforeprint");
  win.map.setAttribute("viewBox", "0 0 800 600");
  await settle();
  assert.equal(win.map.getAttribute("viewBox"), "5 5 50 50");
  win.fire("afterprint");
  win.fire("afterprint");
  assert.equal(win.observers.size, 0);
});

test("nothing is held without the map or its viewBox", () => {
  for (const opts of [{ withMap: false }, { viewBox: null }, { viewBox: "" }]) {
    const win = fakeWindow(opts);
    installPrintHold(win);
    win.fire("beforeprint");
    assert.equal(win.print(), "printed");
    assert.equal(win.observers.size, 0, JSON.stringify(opts));
  }
});

test("a print that fails to start does not leave the map frozen", async () => {
  const win = fakeWindow();
  win.print = () => {
    throw new Error("printing blocked");
  };
  installPrintHold(win);
  assert.throws(() => win.print(), /printing blocked/);
  assert.equal(win.observers.size, 0);
});
