import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { askBridge } from "./dom.js";

afterEach(() => delete globalThis.window);

test("a bridge call answers, or gives undefined where it cannot", () => {
  const answering = { stats: (n) => ({ population: n }) };
  const cases = [
    ["answer", answering, ["stats", 7], { population: 7 }],
    ["no bridge", undefined, ["stats", 7], undefined],
    ["no such call", answering, ["capture"], undefined],
    ["call throws", { stats: () => { throw new Error("no base map yet"); } }, ["stats"], undefined],
    ["an answer that is falsy stays", { stats: () => 0 }, ["stats"], 0],
  ];
  for (const [name, bridge, [call, ...args], want] of cases) {
    globalThis.window = { zelvoStudioBridge: bridge };
    assert.deepEqual(askBridge(call, ...args), want, name);
  }
});

test("a bridge call keeps the bridge as its receiver and is looked up at every use", () => {
  globalThis.window = { zelvoStudioBridge: { n: 1, count() { return this.n; } } };
  assert.equal(askBridge("count"), 1);
  globalThis.window.zelvoStudioBridge = { n: 2, count() { return this.n; } };
  assert.equal(askBridge("count"), 2, "a bridge replaced after the first call is the one asked");
});
