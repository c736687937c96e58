// The page's alert and confirm in the host: native GTK message dialogs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, waitFor } from "./harness.js";

let app;
before(async () => (app = await start()));
after(async () => app && (await app.close()));

const openDialogs = async () => (await app.dialogs()).open;

test("alert shows a native message box and returns at once", async () => {
  // The code behind alert runs while the box is still open.
  const result = await app.eval(`
    const before = performance.now();
    const value = alert("Gespeichert: /tmp/Zelvo_karte.png ✓");
    return { value: value === undefined ? "undefined" : value, ms: performance.now() - before };`);
  assert.equal(result.value, "undefined");
  const box = await app.oneDialog(undefined, "the message box");
  assert.equal(box.kind, "message");
  assert.equal(box.text, "Gespeichert: /tmp/Zelvo_karte.png ✓");
  // The page goes on while the box is open.
  assert.equal(await app.eval("return 1 + 1"), 2);
  assert.equal((await app.answer("ok")).ok, true);
  await waitFor(async () => (await openDialogs()).length === 0, "the box to close");
});

test("alert turns its argument into text", async () => {
  const cases = [["", ""], ["42", "42"], ["undefined", ""], ["null", "null"], ["{ toString() { return 'Objekt' } }", "Objekt"]];
  for (const [argJs, text] of cases) {
    await app.eval(`alert(${argJs === "undefined" ? "" : argJs})`);
    const box = await app.oneDialog(undefined, `the box for ${argJs}`);
    assert.equal(box.text, text, argJs);
    await app.answer("ok");
    await waitFor(async () => (await openDialogs()).length === 0, "the box to close");
  }
});

test("confirm returns a promise that settles with the user's answer", async () => {
  for (const [response, want] of [["yes", true], ["no", false], ["close", false]]) {
    await app.eval(`
      window.__answer = "pending";
      const p = confirm("Gebiet „Nord“ wirklich löschen?");
      window.__isPromise = p instanceof Promise;
      p.then((v) => (window.__answer = v));`);
    const question = await app.oneDialog(undefined, "the question");
    assert.equal(question.kind, "question");
    assert.equal(question.text, "Gebiet „Nord“ wirklich löschen?");
    assert.equal(await app.eval("return window.__isPromise"), true);
    // The page waits for the answer.
    assert.equal(await app.eval("return window.__answer"), "pending");
    await app.answer(response);
    assert.equal(await waitFor(async () => (await app.eval("return window.__answer")) !== "pending", "the answer")
      && (await app.eval("return window.__answer")), want, response);
  }
});

test("a declined confirm stops the code that asked", async () => {
  await app.eval(`
    window.__removed = false;
    (async () => { if (!(await confirm("Standortgruppe löschen?"))) return; window.__removed = true; })();`);
  await waitFor(async () => (await openDialogs()).length === 1, "the question");
  await app.answer("no");
  await waitFor(async () => (await openDialogs()).length === 0, "the question to close");
  assert.equal(await app.eval("return window.__removed"), false);
});
