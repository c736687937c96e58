// An update download has an end: a package that drips in stops after the
// time its stated size allows, the version dialog's "Abbrechen" stops it,
// and a download that fails, is cancelled or is cut off by the program's
// end leaves nothing in the temporary folder.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { freshProfile, start, waitFor } from "./harness.js";
import { call, installer, openOffer, startUpdateServer } from "./update-server.js";

let server;
before(async () => (server = await startUpdateServer()));
after(() => server.close());

// A package far longer than a test lasts at two bytes a second.
const slowPackage = (version, marker) => installer(version, marker).padEnd(4000, "#") + "\n";

function setUp() {
  const profile = freshProfile();
  const tmp = path.join(profile.dir, "tmp");
  fs.mkdirSync(tmp);
  return { profile, tmp, marker: path.join(profile.dir, "installed.txt") };
}

/** Settles with `promise`, or fails naming `what` after `ms`. */
function within(promise, what, ms) {
  let timer;
  const limit = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), ms)));
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

test("a package that drips in ends after the time its stated size allows, and leaves nothing behind", async () => {
  const { profile, tmp, marker } = setUp();
  const body = slowPackage("1.0.15", marker);
  server.offer("1.0.15", body, { drip: true, size: Buffer.byteLength(body) });
  const app = await start({ profile, env: server.env(tmp) });
  try {
    const pending = call(app, "install_update");
    await waitFor(() => server.dripped > 0, "the package's first bytes");
    assert.deepEqual(fs.readdirSync(tmp), [], "the package being downloaded has no name on disk");
    // The stated 4 kB take the download's base time plus a fraction of a
    // second; the dripping server would need more than half an hour.
    const [how, reason] = await within(pending, "the download to reach its time limit", 120000);
    assert.equal(how, "rejected");
    assert.match(reason, /^cannot download the update package: Timeout was reached/);
    assert.ok(server.dripClosed, "the program hung up");
    assert.deepEqual(fs.readdirSync(tmp), []);
    assert.equal(fs.existsSync(marker), false, "no installer ran");
    assert.equal(app.child.exitCode, null, "the program still runs");

    // More bytes than the manifest states are refused as they come.
    const long = installer("1.0.15", marker);
    server.offer("1.0.15", long, { size: 10 });
    assert.deepEqual(await call(app, "install_update"), ["rejected", "the update package is larger than 10 bytes"]);
    assert.deepEqual(fs.readdirSync(tmp), []);
  } finally {
    await app.close();
  }
});

test("Abbrechen in the version dialog stops the download; the offer stands and nothing is left", async () => {
  const { profile, tmp, marker } = setUp();
  server.offer("1.0.15", slowPackage("1.0.15", marker), { drip: true });
  const app = await start({ profile, env: server.env(tmp) });
  try {
    const card = () =>
      app.eval(`const $ = (id) => document.getElementById(id);
        return { state: $("zvd-upd-status").dataset.state, msg: $("zvd-upd-msg").textContent,
                 install: $("zelvo-update-install").hidden ? null : [$("zelvo-update-install").textContent, $("zelvo-update-install").disabled],
                 cancel: $("zelvo-update-cancel") && !$("zelvo-update-cancel").hidden ? [$("zelvo-update-cancel").textContent, $("zelvo-update-cancel").disabled] : null };`);
    await openOffer(app);
    await app.eval('document.getElementById("zelvo-update-install").click(); return true');
    await waitFor(() => server.dripped > 0, "the package's first bytes");
    assert.deepEqual(await card(), {
      state: "installing",
      msg: "Update wird geladen und installiert – die App startet danach neu …",
      install: ["Installation läuft …", true],
      cancel: ["Abbrechen", false],
    });
    await app.eval('document.getElementById("zelvo-update-cancel").click(); return true');
    await waitFor(async () => (await card()).state !== "installing", "the installation to stop");
    assert.deepEqual(await card(), {
      state: "available",
      msg: "Download abgebrochen – Version 1.0.15 bleibt verfügbar.",
      install: ["Auf 1.0.15 aktualisieren", false],
      cancel: null,
    });
    await waitFor(() => server.dripClosed, "the program to hang up");
    assert.deepEqual(fs.readdirSync(tmp), []);
    assert.equal(fs.existsSync(marker), false, "no installer ran");

    // A cancel stops what runs, not what comes later: the next try installs.
    server.offer("1.0.16", installer("1.0.16", marker));
    await app.eval('document.getElementById("zelvo-update-install").click(); return true');
    const { code } = await app.exited;
    assert.equal(code, 0, app.stderr);
    const lines = await waitFor(() => fs.existsSync(marker) && fs.readFileSync(marker, "utf8").trim().split("\n"), "the installer's marker");
    assert.deepEqual(lines.slice(0, 2), ["1.0.16", "zelvo-builder-1.0.16-installer"]);
  } finally {
    if (app.child.exitCode === null) await app.close();
  }
});

test("a download cut off by the program's end leaves nothing: window closed, SIGTERM, SIGKILL", async () => {
  const ways = [
    ["the window closed", (app) => app.close()],
    ["SIGTERM", (app) => app.child.kill("SIGTERM")],
    ["SIGKILL", (app) => app.kill()],
  ];
  for (const [way, end] of ways) {
    const { profile, tmp, marker } = setUp();
    server.offer("1.0.15", slowPackage("1.0.15", marker), { drip: true });
    const app = await start({ profile, env: server.env(tmp) });
    try {
      call(app, "install_update").catch(() => {});
      await waitFor(() => server.dripped > 0, `${way}: the package's first bytes`);
      await end(app);
      await app.exited;
      await waitFor(() => server.dripClosed, `${way}: the connection to end with the program`);
      assert.deepEqual(fs.readdirSync(tmp), [], way);
      assert.equal(fs.existsSync(marker), false, `${way}: no installer ran`);
    } finally {
      app.kill();
    }
  }
});
