import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { askBridge } from "./dom.js";

afterEach(() => {
  delete globalThis.window;
  delete globalThis.k;
});

/** The notices shown while `fn` runs, as [message, isError]. */
function noticesOf(fn) {
  const shown = [];
  globalThis.k = (message, isError) => shown.push([message, isError]);
  const answer = fn();
  return { answer, shown };
}

test("a bridge call answers, or gives undefined where it cannot; only a failing call says so", () => {
  const answering = { stats: (n) => ({ population: n }) };
  const failed = [["Kartenaktion fehlgeschlagen: no base map yet", true]];
  const cases = [
    ["answer", answering, ["stats", 7], { population: 7 }, []],
    ["no bridge", undefined, ["stats", 7], undefined, []],
    ["no such call", answering, ["capture"], undefined, []],
    ["call throws", { stats: () => { throw new Error("no base map yet"); } }, ["stats"], undefined, failed],
    ["call throws a text", { stats: () => { throw "no base map yet"; } }, ["stats"], undefined, failed],
    ["an answer that is falsy stays", { stats: () => 0 }, ["stats"], 0, []],
  ];
  for (const [name, bridge, [call, ...args], want, notices] of cases) {
    globalThis.window = { zelvoStudioBridge: bridge };
    const { answer, shown } = noticesOf(() => askBridge(call, ...args));
    assert.deepEqual(answer, want, name);
    assert.deepEqual(shown, notices, name);
  }
});

test("a failing bridge call without a notice line still gives undefined", () => {
  globalThis.window = { zelvoStudioBridge: { stats: () => { throw new Error("x"); } } };
  assert.equal(askBridge("stats"), undefined);
});

test("a bridge call keeps the bridge as its receiver and is looked up at every use", () => {
  globalThis.window = { zelvoStudioBridge: { n: 1, count() { return this.n; } } };
  assert.equal(askBridge("count"), 1);
  globalThis.window.zelvoStudioBridge = { n: 2, count() { return this.n; } };
  assert.equal(askBridge("count"), 2, "a bridge replaced after the first call is the one asked");
});
