import { test } from "node:test";
import assert from "node:assert/strict";
import { createAutosaveStore, keepAside } from "./autosave-store.js";

function memoryStorage(fail = null) {
  const m = new Map();
  return {
    writes: 0,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem(k, v) {
      if (fail) throw fail;
      this.writes++;
      m.set(k, String(v));
    },
    removeItem: (k) => m.delete(k),
    keys: () => [...m.keys()],
  };
}

const quota = Object.assign(new Error("full"), { name: "QuotaExceededError" });

test("changes within the delay give one write; flush writes at once, and only when something is due", () => {
  const s = memoryStorage();
  let n = 0;
  const store = createAutosaveStore({ storage: () => s, key: "e", text: () => `t${++n}`, report: assert.fail, delay: 10_000 });
  store.saveSoon();
  store.saveSoon();
  store.saveSoon();
  assert.equal(s.writes, 0);
  store.flush();
  assert.deepEqual([s.writes, s.getItem("e")], [1, "t1"]);
  store.flush();
  assert.equal(s.writes, 1, "nothing due");
  store.saveSoon();
  store.clear();
  store.flush();
  assert.deepEqual([s.writes, s.getItem("e")], [1, null], "clear drops the entry and the pending write");
});

test("a refused write is reported once, again after a write went through", () => {
  const reports = [];
  const s = memoryStorage(quota);
  const store = createAutosaveStore({ storage: () => s, key: "e", text: () => "x", report: (m) => reports.push(m), delay: 10_000 });
  for (let i = 0; i < 3; i++) {
    store.saveSoon();
    store.flush();
  }
  assert.equal(reports.length, 1);
  assert.match(reports[0], /Speicher voll/);
  const none = createAutosaveStore({ storage: () => null, key: "e", text: () => "x", report: (m) => reports.push(m) });
  none.saveSoon();
  none.flush();
  assert.equal(reports.length, 2, "no storage at all is reported too");
});

test("a blocked store never writes", () => {
  const s = memoryStorage();
  const store = createAutosaveStore({ storage: () => s, key: "e", text: () => "x", report: assert.fail, delay: 10_000 });
  store.block();
  store.saveSoon();
  store.flush();
  assert.equal(s.writes, 0);
});

test("keepAside never replaces an entry kept before", () => {
  const s = memoryStorage();
  const now = new Date("2026-01-02T03:04:05Z");
  // [entry text, key it is kept under]
  const cases = [
    ["{a", "e_unlesbar"],
    ["{a", "e_unlesbar"], // the same text again: no second copy
    ["{b", "e_unlesbar_2026-01-02T03:04:05.000Z"],
  ];
  for (const [text, key] of cases) assert.equal(keepAside(s, "e", text, now), key);
  assert.equal(s.getItem("e_unlesbar"), "{a");
  assert.equal(s.getItem("e_unlesbar_2026-01-02T03:04:05.000Z"), "{b");
  assert.equal(keepAside(memoryStorage(quota), "e", "{c"), null, "a copy that fails says so");
});

test("each write storage took is told with its size; a rewrite writes even a text storage already holds", () => {
  const s = memoryStorage();
  const told = [];
  const store = createAutosaveStore({ storage: () => s, key: "e", text: () => '{"a":1}', report: assert.fail, written: (n) => told.push(n), delay: 10_000 });
  store.saveSoon();
  store.flush();
  assert.deepEqual([s.getItem("e"), told], ['{"a":1}', [14]], "two bytes a character, as the web view keeps it");
  // Storage skips an equal text; what it holds may never have reached the
  // disk, so a rewrite makes it differ, and it still reads as the same JSON.
  store.rewrite();
  assert.equal(s.writes, 2);
  assert.deepEqual(JSON.parse(s.getItem("e")), { a: 1 });
  assert.notEqual(s.getItem("e"), '{"a":1}');
  store.rewrite();
  assert.deepEqual([s.writes, s.getItem("e")], [3, '{"a":1}']);
  assert.equal(told.length, 3);
  store.block();
  store.rewrite();
  assert.equal(s.writes, 3, "a blocked store does not rewrite");
});
