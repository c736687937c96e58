import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { readStored, writeStored, hasSavedWork } from "./storage.js";

const throwing = () => {
  throw new Error("SecurityError");
};
afterEach(() => delete globalThis.window);

test("reads tell a missing entry (null) from unreadable storage (undefined)", () => {
  const cases = [
    ["entry", { localStorage: { getItem: (k) => (k === "a" ? "x" : null) } }, "x"],
    ["no entry", { localStorage: { getItem: () => null } }, null],
    ["getItem throws", { localStorage: { getItem: throwing } }, undefined],
    ["no storage", { localStorage: null }, undefined],
  ];
  for (const [name, win, want] of cases) {
    globalThis.window = win;
    assert.equal(readStored(name === "entry" ? "a" : "b"), want, name);
  }
  globalThis.window = {};
  Object.defineProperty(globalThis.window, "localStorage", { get: throwing });
  assert.equal(readStored("a"), undefined, "the storage getter throws");
});

test("a refused write is swallowed", () => {
  const written = [];
  globalThis.window = { localStorage: { setItem: (k, v) => written.push([k, v]) } };
  writeStored("k", "v");
  assert.deepEqual(written, [["k", "v"]]);
  globalThis.window = { localStorage: { setItem: throwing } };
  assert.doesNotThrow(() => writeStored("k", "v"));
  globalThis.window = {};
  Object.defineProperty(globalThis.window, "localStorage", { get: throwing });
  assert.doesNotThrow(() => writeStored("k", "v"));
});

test("saved work is an entry with text under the engine's key; unreadable storage holds none", () => {
  const cases = [
    ["entry", { localStorage: { getItem: (k) => (k === "zelvo_html" ? "{}" : null) } }, true],
    ["empty entry", { localStorage: { getItem: () => "" } }, false],
    ["no entry", { localStorage: { getItem: () => null } }, false],
    ["getItem throws", { localStorage: { getItem: throwing } }, false],
  ];
  for (const [name, win, want] of cases) {
    globalThis.window = win;
    assert.equal(hasSavedWork(), want, name);
  }
});
