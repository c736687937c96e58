// The page's web storage lives in the data folder of the application
// identifier and outlasts the process.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { start, freshProfile, waitFor } from "./harness.js";

test("web storage survives a restart, even when the window closes right after a write", async () => {
  const profile = freshProfile();
  const first = await start({ profile });
  const work = JSON.stringify({ gebiete: [{ id: 1, name: "Nord äöü 🗺", plzs: ["D10115"] }] });
  await first.eval(`
    localStorage.setItem("zelvo_html", ${JSON.stringify(work)});
    localStorage.setItem("zelvo_studio_theme", "dark");`);
  assert.equal((await first.close()).code, 0);

  const second = await start({ profile });
  const got = await second.eval('return [localStorage.getItem("zelvo_html"), localStorage.getItem("zelvo_studio_theme")]');
  assert.deepEqual(got, [work, "dark"]);
  assert.equal((await second.close()).code, 0);
});

test("a fresh profile starts without saved work", async () => {
  const app = await start();
  assert.equal(await app.eval('return localStorage.getItem("zelvo_desktop_probe")'), null);
  await app.close();
});

const SECOND_WINDOW_NOTICE =
  "Zelvo Builder läuft bereits in einem anderen Fenster – die Arbeit in diesem Fenster bleibt nur erhalten, wenn sie als Projekt gespeichert wird.";
const toast = (app) => app.eval('return document.getElementById("toast").textContent');

// Units selected through the engine: work that its autosave writes.
async function select(app, from, count) {
  const keys = await app.eval(`
    const keys = zelvoStudioBridge.units().slice(${from}, ${from + count}).map((u) => u.key);
    zelvoStudioBridge.selectKeys(keys, "replace");
    return keys;`);
  await waitFor(
    () => app.eval(`const t = localStorage.getItem("zelvo_html"); return !!t && JSON.parse(t).auswahl.length === ${count}`),
    "the autosave",
  );
  return keys;
}
const saved = (app) => app.eval('const t = localStorage.getItem("zelvo_html"); return t && JSON.parse(t).auswahl.sort()');

test("two programs on one data folder: each keeps its own work, the second one's only for its run", async () => {
  const profile = freshProfile();
  const first = await start({ profile });
  await select(first, 0, 3);
  await first.eval('localStorage.setItem("zelvo_studio_theme", "dark")');

  // The second program gets a window of its own and storage of its own for
  // this run, in a temporary folder, and says so in the notice line.
  const tmp = path.join(profile.dir, "tmp");
  fs.mkdirSync(tmp);
  const second = await start({ profile, env: { TMPDIR: tmp } });
  assert.equal(await second.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
  await waitFor(async () => (await toast(second)) === SECOND_WINDOW_NOTICE, "the second window's notice");
  assert.equal(await second.eval('return localStorage.getItem("zelvo_html")'), null, "it starts with work of its own");
  const secondWork = (await select(second, 5, 2)).sort();
  assert.equal(fs.readdirSync(tmp).length, 1, "one folder for the run");

  // Both keep working on their own, and the first one's work is untouched.
  const moreFirstWork = (await select(first, 10, 4)).sort();
  assert.deepEqual(await saved(second), secondWork);
  assert.deepEqual(await saved(first), moreFirstWork);
  assert.notEqual((await toast(first)), SECOND_WINDOW_NOTICE);

  assert.equal((await second.close()).code, 0, second.stderr);
  await waitFor(() => fs.readdirSync(tmp).length === 0, "the second window's folder removed");
  // Ended by the session (SIGTERM) rather than by its window, likewise.
  const ended = await start({ profile, env: { TMPDIR: tmp } });
  assert.equal(fs.readdirSync(tmp).length, 1);
  ended.child.kill("SIGTERM");
  assert.equal((await ended.exited).code, 0);
  await waitFor(() => fs.readdirSync(tmp).length === 0, "the folder of the program ended by SIGTERM removed");
  assert.deepEqual(await saved(first), moreFirstWork);
  assert.equal((await first.close()).code, 0);

  // The next start owns the folder again and finds the first one's work.
  const third = await start({ profile });
  assert.deepEqual(await saved(third), moreFirstWork);
  assert.equal(await third.eval('return localStorage.getItem("zelvo_studio_theme")'), "dark");
  assert.notEqual(await toast(third), SECOND_WINDOW_NOTICE);
  await third.close();
});

test("a program that was killed leaves the data folder free for the next start", async () => {
  const profile = freshProfile();
  const first = await start({ profile });
  const work = (await select(first, 0, 2)).sort();
  first.kill();
  await first.exited;
  const next = await start({ profile });
  assert.deepEqual(await saved(next), work);
  assert.notEqual(await toast(next), SECOND_WINDOW_NOTICE);
  await next.close();
});
