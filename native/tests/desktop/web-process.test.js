// The page's web process ends unasked (a crash in the GL driver, the
// system's memory killer): the program loads the page again, the autosave
// brings the work back, and the notice line says what happened.
import { test } from "node:test";
import assert from "node:assert/strict";
import { start, waitFor, LOAD_MS } from "./harness.js";
import { webProcesses } from "./web-processes.js";

const RESTART_NOTICE = "Die Ansicht wurde nach einem Absturz neu gestartet.";


// Three units selected: work the autosave keeps.
async function makeWork(app) {
  const keys = await app.eval(`
    const keys = zelvoStudioBridge.units().slice(0, 3).map((u) => u.key);
    zelvoStudioBridge.selectKeys(keys, "replace");
    return keys;`);
  await waitFor(
    () => app.eval(`const t = localStorage.getItem("zelvo_html"); return !!t && ${JSON.stringify(keys)}.every((k) => t.includes(JSON.stringify(k)))`),
    "the autosave of the selection",
  );
  return keys;
}

// The program's page anew (a script asking in the gap between two web
// processes may meet a blank one).
const reloaded = "return !window.beforeTheCrash && location.href === 'zelvo://localhost/index.html' && document.readyState === 'complete' && typeof zelvoStudioBridge === 'object'";
const selection = (app) => app.eval("return zelvoStudioBridge.capture().auswahl");
const toast = (app) => app.eval('const t = document.getElementById("toast"); return [t.textContent, t.classList.contains("show")]');

test("a killed web process: the page comes back with its work and says the view was restarted", async () => {
  const app = await start();
  try {
    // Under Xvfb GL is Mesa's software rasteriser: the page paints on the CPU.
    assert.equal((await app.window()).paintsOnGpu, false);
    const keys = await makeWork(app);
    assert.deepEqual((await selection(app)).slice().sort(), keys.slice().sort());
    await app.eval("window.beforeTheCrash = true; return true");

    for (let round = 1; round <= 2; round++) {
      const [web] = await waitFor(() => webProcesses(app.child.pid).length === 1 && webProcesses(app.child.pid), "the web process");
      process.kill(web, "SIGKILL");
      await waitFor(
        async () => (await app.window()).loaded && (await app.eval(reloaded)),
        `the page loaded again (round ${round})`,
        LOAD_MS,
      );
      assert.notEqual(webProcesses(app.child.pid)[0], web, "a new web process");
      assert.deepEqual((await selection(app)).slice().sort(), keys.slice().sort(), "the work is back");
      const [text, shown] = await waitFor(async () => {
        const t = await toast(app);
        return t[0].startsWith(RESTART_NOTICE) && t;
      }, "the notice");
      assert.equal(shown, true);
      // The engine's own notice of the restored work follows.
      assert.match(text, /^Die Ansicht wurde nach einem Absturz neu gestartet\. Letzter Arbeitsstand wiederhergestellt/);
      assert.equal(await app.eval("return zelvoHost.invoke('app_version')"), "1.0.14", "the host bridge works again");
      await app.eval("window.beforeTheCrash = true; return true");
    }

    // A reload the page asks for itself is no restart: no notice.
    await app.eval("setTimeout(() => location.reload(), 0); return true");
    await waitFor(
      async () => (await app.window()).loaded && (await app.eval(reloaded)),
      "the page reloaded by itself",
      LOAD_MS,
    );
    await waitFor(async () => (await toast(app))[0].startsWith("Letzter Arbeitsstand"), "the engine's own notice");
    assert.equal(app.child.exitCode, null);
  } finally {
    assert.equal((await app.close()).code, 0, app.stderr);
  }
});
