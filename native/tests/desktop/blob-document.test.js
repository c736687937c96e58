// Only the document the host bridge was injected into talks to the host. A
// same-origin blob: document that the page opens has the web view's raw
// message handler, but no bridge, and its calls are refused.
import { test } from "node:test";
import assert from "node:assert/strict";
import { start, waitFor } from "./harness.js";

// Posts one call through the raw handler, the way the bridge would but
// without it; resolves with ["answered", reply] or ["refused", reason].
const rawCall = (command, args) => `
  const h = window.webkit.messageHandlers.zelvoHost;
  try { return ["answered", await h.postMessage(JSON.stringify({ command: ${JSON.stringify(command)}, args: ${JSON.stringify(args)} }))]; }
  catch (e) { return ["refused", String(e)]; }`;

test("a same-origin blob: document gets no answer from the host", async () => {
  const app = await start();
  try {
    // The program's own page answers, through its bridge.
    assert.equal(await app.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
    await app.eval(`
      const html = "<!doctype html><title>blob</title><p>Kein Teil des Programms</p>";
      const url = URL.createObjectURL(new Blob([html], { type: "text/html" }));
      setTimeout(() => { location.href = url; }, 0);
      return url;`);
    await waitFor(async () => {
      const w = await app.window();
      return w.loaded && w.uri.startsWith("blob:zelvo://localhost/");
    }, "the blob: document to load");
    assert.equal(await app.eval("return location.origin"), "zelvo://localhost", "same origin as the program's page");
    assert.equal(await app.eval("return typeof window.zelvoHost"), "undefined", "no bridge in it");

    for (const [command, args] of [["app_version", {}], ["dialog:message", { message: "aus dem blob" }], ["window:title", {}]]) {
      const [kind, reply] = await app.eval(rawCall(command, args));
      const parsed = kind === "answered" ? JSON.parse(reply) : null;
      assert.ok(kind === "refused" || (parsed && "error" in parsed && !("value" in parsed)), `${command}: ${kind} ${reply}`);
    }
    assert.equal((await app.dialogs()).shown, 0, "no dialog opened for the blob: document");
  } finally {
    assert.equal((await app.close()).code, 0, app.stderr);
  }
});

test("the program's own page still reaches the host through its bridge and no other way", async () => {
  const app = await start();
  try {
    assert.equal(await app.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
    // The raw handler without the bridge is refused in the page itself too.
    const [kind, reply] = await app.eval(rawCall("app_version", {}));
    const parsed = kind === "answered" ? JSON.parse(reply) : null;
    assert.ok(kind === "refused" || (parsed && "error" in parsed && !("value" in parsed)), `${kind} ${reply}`);
  } finally {
    assert.equal((await app.close()).code, 0, app.stderr);
  }
});
