// The updater facility's own commands, called by a page script through the
// host bridge: the same updater and the same checks as check_updates and
// install_update, so nothing runs that those would refuse.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { freshProfile, start, waitFor, SLOW_ANSWER_MS } from "./harness.js";
import { installer, silentCheckOver, startUpdateServer } from "./update-server.js";

let server;
before(async () => (server = await startUpdateServer()));
after(() => server.close());

/** ["ok", value] or ["rejected", reason] of zelvoHost.updater[method](). */
const facility = (app, method) =>
  app.eval(`try { return ["ok", await zelvoHost.updater.${method}()]; } catch (e) { return ["rejected", e]; }`, SLOW_ANSWER_MS);

async function startApp() {
  const profile = freshProfile();
  const tmp = path.join(profile.dir, "tmp");
  fs.mkdirSync(tmp);
  const marker = path.join(profile.dir, "installed.txt");
  const app = await start({ profile, env: server.env(tmp) });
  return { app, tmp, marker };
}

const installedBy = (marker) => waitFor(() => fs.existsSync(marker) && fs.readFileSync(marker, "utf8").trim().split("\n"), "the installer's marker");

test("check and download answer as check_updates does; download refuses what install_update refuses", async () => {
  const { app, tmp, marker } = await startApp();
  try {
    server.offer("1.0.15", installer("1.0.15", marker));
    server.manifest.notes = "Zelvo Builder 1.0.15 – Neu";
    const offer = ["ok", { version: "1.0.15", notes: "Zelvo Builder 1.0.15 – Neu" }];
    assert.deepEqual(await facility(app, "check"), offer);
    assert.deepEqual(await facility(app, "check"), await app.eval('return zelvoHost.invoke("check_updates").then((v) => ["ok", v])', SLOW_ANSWER_MS));

    // [what the endpoint offers, how the download answers]
    const cases = [
      [() => server.offer("1.0.14", installer("1.0.14", marker)), ["ok", null]],
      [() => server.offer("1.0.15", installer("1.0.15", marker), { tamper: true }), ["rejected", "the signature of the update package is not valid"]],
      [
        () => server.offer("1.0.15", installer("1.0.5", marker), { signedAs: "1.0.5" }),
        ["rejected", 'the signed update package is "zelvo-builder 1.0.5 linux-x86_64", not the offered "zelvo-builder 1.0.15 linux-x86_64"'],
      ],
    ];
    for (const [offerIt, want] of cases) {
      offerIt();
      assert.deepEqual(await facility(app, "download"), want);
    }
    // Nothing was kept: there is nothing to install.
    server.offer("1.0.15", installer("1.0.15", marker));
    assert.deepEqual(await facility(app, "install"), ["rejected", "no update has been downloaded"]);

    assert.deepEqual(await facility(app, "download"), ["ok", { version: "1.0.15", notes: "" }]);
    assert.deepEqual(fs.readdirSync(tmp), [], "the downloaded package has no name on disk");
    // The endpoint offers another package now: the kept one is not installed.
    server.offer("1.0.16", installer("1.0.16", marker));
    assert.deepEqual(await facility(app, "install"), ["rejected", "the downloaded update 1.0.15 is no longer the one on offer (now 1.0.16)"]);
    server.offer("1.0.15", installer("1.0.15", marker));
    assert.deepEqual(await facility(app, "download"), ["ok", { version: "1.0.15", notes: "" }]);
    server.offer("1.0.14", installer("1.0.14", marker));
    assert.deepEqual(await facility(app, "install"), ["rejected", "Kein Update verfügbar."]);
    assert.equal(fs.existsSync(marker), false, "no installer ran");
    assert.deepEqual(fs.readdirSync(tmp), []);
    assert.equal(app.child.exitCode, null, "the program still runs");
  } finally {
    await app.close();
  }
});

test("download, then install: the verified package's installer runs and the program ends", async () => {
  server.requests.length = 0;
  const { app, marker } = await startApp();
  let ended = false;
  try {
    await silentCheckOver(app, server.requests);
    server.offer("1.0.15", installer("1.0.15", marker));
    assert.deepEqual(await facility(app, "download"), ["ok", { version: "1.0.15", notes: "" }]);
    server.requests.length = 0;
    facility(app, "install").catch(() => {});
    const { code } = await app.exited;
    ended = true;
    assert.equal(code, 0, app.stderr);
    // Checked once more, not downloaded again.
    assert.deepEqual(server.requests, ["/updates/latest.json"]);
    assert.deepEqual((await installedBy(marker)).slice(0, 2), ["1.0.15", "zelvo-builder-1.0.15-installer"]);
  } finally {
    if (!ended) await app.close();
  }
});

test("downloadAndInstall is install_update: a refused package never runs, a verified one does", async () => {
  const { app, marker } = await startApp();
  let ended = false;
  try {
    server.offer("1.0.14", installer("1.0.14", marker));
    assert.deepEqual(await facility(app, "downloadAndInstall"), ["rejected", "Kein Update verfügbar."]);
    server.offer("1.0.15", installer("1.0.15", marker), { tamper: true });
    assert.deepEqual(await facility(app, "downloadAndInstall"), ["rejected", "the signature of the update package is not valid"]);
    assert.equal(fs.existsSync(marker), false);
    server.offer("1.0.15", installer("1.0.15", marker));
    facility(app, "downloadAndInstall").catch(() => {});
    const { code } = await app.exited;
    ended = true;
    assert.equal(code, 0, app.stderr);
    assert.deepEqual((await installedBy(marker)).slice(0, 2), ["1.0.15", "zelvo-builder-1.0.15-installer"]);
  } finally {
    if (!ended) await app.close();
  }
});
