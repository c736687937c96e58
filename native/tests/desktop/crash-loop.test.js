// A web process that ends again and again: after three restarts within a
// minute the window says so itself, in place of the page, and offers to
// try again; trying loads the page anew with its autosaved work, and the
// limit counts afresh from there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { start, waitFor, LOAD_MS } from "./harness.js";
import { webProcesses } from "./web-processes.js";

const HEADING = "Die Ansicht wurde nach wiederholten Abstürzen angehalten.";
const TEXT = "Die Arbeit bis zur letzten automatischen Sicherung bleibt erhalten und ist nach dem Laden wieder da.";
const RETRY = "Erneut versuchen";
const RESTART_NOTICE = "Die Ansicht wurde nach einem Absturz neu gestartet.";


async function killWebProcess(app, what) {
  const [web] = await waitFor(() => webProcesses(app.child.pid).length === 1 && webProcesses(app.child.pid), `the web process (${what})`);
  process.kill(web, "SIGKILL");
  await waitFor(() => !webProcesses(app.child.pid).includes(web), `the killed web process gone (${what})`);
}

const reloaded = "return !window.beforeTheCrash && location.href === 'zelvo://localhost/index.html' && document.readyState === 'complete' && typeof zelvoStudioBridge === 'object'";
const pageBack = async (app) => (await app.window()).loaded && (await app.eval(reloaded).catch(() => false));
const nativeTexts = async (app) => (await app.request({ op: "native" })).texts;
const selection = (app) => app.eval("return zelvoStudioBridge.capture().auswahl.slice().sort()");

test("after the fourth crash within a minute the window says the view stopped and offers to try again", async () => {
  // The page loaded again after each crash takes up to a minute on a loaded
  // machine: the test build counts the crashes within an hour here.
  const app = await start({ env: { ZELVO_TEST_RESTART_WINDOW_S: "3600" } });
  try {
    const keys = (
      await app.eval(`
      const keys = zelvoStudioBridge.units().slice(0, 3).map((u) => u.key);
      zelvoStudioBridge.selectKeys(keys, "replace");
      return keys;`)
    ).sort();
    await waitFor(
      () => app.eval(`const t = localStorage.getItem("zelvo_html"); return !!t && JSON.parse(t).auswahl.length === 3`),
      "the autosave of the selection",
    );
    assert.deepEqual(await nativeTexts(app), [], "nothing of the window's own while the page runs");

    for (let round = 1; round <= 3; round++) {
      await app.eval("window.beforeTheCrash = true; return true");
      await killWebProcess(app, `round ${round}`);
      await waitFor(() => pageBack(app), `the page loaded again (round ${round})`, LOAD_MS);
    }
    await app.eval("window.beforeTheCrash = true; return true");
    await killWebProcess(app, "round 4");
    const texts = await waitFor(async () => {
      const t = await nativeTexts(app);
      return t.length > 0 && t;
    }, "the window's notice of the stopped view");
    assert.deepEqual(texts, [{ label: HEADING }, { label: TEXT }, { button: RETRY }]);
    assert.match(app.stderr, /ended 4 times within a minute/);
    assert.deepEqual(webProcesses(app.child.pid), [], "no page is started by itself");

    // Trying again loads the page anew, with the work of the last autosave.
    assert.equal((await app.request({ op: "press", label: RETRY })).ok, true);
    await waitFor(() => pageBack(app), "the page loaded anew after trying again", LOAD_MS);
    assert.deepEqual(await nativeTexts(app), [], "the notice is gone");
    assert.deepEqual(await selection(app), keys, "the work is back");
    assert.equal(await app.eval("return zelvoHost.invoke('app_version')"), "1.0.14");

    // The limit is per minute of restarts, not for the rest of the run: the
    // next crash is restarted by itself again.
    await app.eval("window.beforeTheCrash = true; return true");
    await killWebProcess(app, "after trying again");
    await waitFor(() => pageBack(app), "the page restarted by itself after trying again", LOAD_MS);
    await waitFor(async () => (await app.eval('return document.getElementById("toast").textContent')).startsWith(RESTART_NOTICE), "the restart notice");
    assert.deepEqual(await nativeTexts(app), []);
  } finally {
    assert.equal((await app.close()).code, 0, app.stderr);
  }
});
