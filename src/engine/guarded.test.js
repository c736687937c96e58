import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { guarded } from "./guarded.js";

afterEach(() => {
  delete globalThis.k;
});

/** The notices shown while the guarded `fn` runs with `args`, as [message, isError]. */
async function noticesOf(fn, describe, ...args) {
  const shown = [];
  globalThis.k = (message, isError) => shown.push([message, isError]);
  await guarded(fn, describe)(...args);
  return shown;
}

test("whatever a guarded handler throws or rejects with ends as one error notice", async () => {
  const prefix = (text) => `Export fehlgeschlagen: ${text}`;
  const cases = [
    ["a refused operation", () => { throw new Error("Kein Gebiet gewählt."); }, undefined, [["Kein Gebiet gewählt.", true]]],
    ["a host's rejection text", () => Promise.reject("Ungültiger Export-Dateiname."), undefined, [["Ungültiger Export-Dateiname.", true]]],
    ["an error without a message", () => { throw new RangeError(""); }, undefined, [["RangeError", true]]],
    ["with its text put into the notice", async () => { throw new Error("Datei zu groß."); }, prefix, [["Export fehlgeschlagen: Datei zu groß.", true]]],
    ["a handler that succeeds", () => 1, prefix, []],
  ];
  for (const [name, fn, describe, want] of cases) assert.deepEqual(await noticesOf(fn, describe), want, name);
});

test("a guarded handler gets the event's arguments", async () => {
  const seen = [];
  await noticesOf((...args) => seen.push(args), undefined, "a", 2);
  assert.deepEqual(seen, [["a", 2]]);
});
