// The page's web storage lives in the data folder of the application
// identifier and outlasts the process.
import { test } from "node:test";
import assert from "node:assert/strict";
import { start, freshProfile } from "./harness.js";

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

test("a second instance starts normally and leaves the first one's storage intact", async () => {
  const profile = freshProfile();
  const first = await start({ profile });
  await first.eval('localStorage.setItem("zelvo_html", "erste Arbeit")');
  const second = await start({ profile });
  // The second window works and finds the work the first one saved.
  assert.equal(await second.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
  assert.equal(await second.eval('return localStorage.getItem("zelvo_html")'), "erste Arbeit");
  await second.eval('localStorage.setItem("from_second", "zwei")');
  assert.equal(await first.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
  assert.equal((await second.close()).code, 0);
  assert.equal(await first.eval('return localStorage.getItem("zelvo_html")'), "erste Arbeit");
  assert.equal((await first.close()).code, 0);

  // WebKit's storage drops a write that meets the other instance's open
  // write transaction, so only writes apart in time are checked here.
  const third = await start({ profile });
  const got = await third.eval('return ["zelvo_html", "from_second"].map((k) => localStorage.getItem(k))');
  await third.close();
  assert.deepEqual(got, ["erste Arbeit", "zwei"]);
});
