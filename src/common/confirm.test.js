import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { confirmed } from "./confirm.js";

afterEach(() => delete globalThis.confirm);

test("a question is answered yes or no, at once in a browser or later in the desktop host", async () => {
  const cases = [
    ["browser yes", () => true, true],
    ["browser no", () => false, false],
    ["host yes", () => Promise.resolve(true), true],
    ["host no", () => Promise.resolve(false), false],
    ["no answer", () => undefined, false],
  ];
  for (const [name, answer, want] of cases) {
    const asked = [];
    globalThis.confirm = (q) => (asked.push(q), answer());
    assert.equal(await confirmed("Wirklich?"), want, name);
    assert.deepEqual(asked, ["Wirklich?"], name);
  }
});
