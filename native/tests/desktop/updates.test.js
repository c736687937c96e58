// Updates in the real program: a local update server (manifest, package,
// minisign signature by a throwaway key) reached through ZELVO_UPDATE_URL;
// the offer, the refusals, and a verified installer that runs while the
// program ends.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { start, waitFor, releaseProgram, SLOW_ANSWER_MS } from "./harness.js";
import { trustedComment } from "../../../tools/release/sign-update.js";
import { openOffer, silentCheckOver } from "./update-server.js";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-updates-"));
const marker = path.join(work, "installed.txt");
// The program's temporary folder, where the updater keeps its packages.
const tmp = path.join(work, "tmp");
fs.mkdirSync(tmp);

// A throwaway key pair; the program's own key never signs anything here.
execFileSync("minisign", ["-G", "-W", "-p", path.join(work, "test.pub"), "-s", path.join(work, "test.key")], { stdio: "ignore" });
const testPubkey = Buffer.from(fs.readFileSync(path.join(work, "test.pub"))).toString("base64");

// Signed as the release tool signs: the trusted comment names product,
// version and platform of the package.
function signed(name, body, { legacy = false, comment } = {}) {
  const file = path.join(work, name);
  fs.writeFileSync(file, body, { mode: 0o644 });
  execFileSync("minisign", ["-S", ...(legacy ? ["-l"] : []), "-s", path.join(work, "test.key"), "-m", file, "-t", comment], {
    stdio: "ignore",
  });
  return { body, signature: fs.readFileSync(file + ".minisig").toString("base64") };
}

// The installer writes what it was started with, then ends.
const installer = (version) => `#!/bin/sh\nprintf '%s\\n' "${version}" "$(basename "$0")" "$@" > '${marker}'\n`;

// What the server answers: the manifest, and the package bodies by name.
let manifest = null;
const packages = new Map();
const requests = [];
let server;
let base;

// `signedAs`: the version the package really is, which its signature names.
function offerVersion(version, { notes = "", sign = true, legacy = false, tamper = false, signedAs = version, comment = trustedComment(signedAs) } = {}) {
  const pkg = signed(`pkg-${version}`, installer(signedAs), { legacy, comment });
  packages.set(`/pkg/${version}`, tamper ? pkg.body + "\nrm -rf \"$HOME\"\n" : pkg.body);
  manifest = {
    version,
    notes,
    pub_date: "2026-12-18T12:00:00Z",
    platforms: { "linux-x86_64": { url: `${base}/pkg/${version}`, signature: sign ? pkg.signature : "" } },
  };
}

before(async () => {
  server = http.createServer((req, res) => {
    requests.push(req.url);
    if (req.url === "/updates/latest.json" && manifest) {
      res.writeHead(200, { "Content-Type": "application/json" });
      return res.end(typeof manifest === "string" ? manifest : JSON.stringify(manifest));
    }
    if (packages.has(req.url)) {
      res.writeHead(200, { "Content-Type": "application/octet-stream" });
      return res.end(packages.get(req.url));
    }
    res.writeHead(404);
    res.end();
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  base = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  await new Promise((r) => server.close(r));
  fs.rmSync(work, { recursive: true, force: true });
});

const env = (url) => ({ ZELVO_UPDATE_URL: url ?? `${base}/updates/latest.json`, ZELVO_TEST_UPDATE_PUBKEY: testPubkey, TMPDIR: tmp });

// ["ok", value] or ["rejected", reason].
const call = (app, command) =>
  app.eval(`try { return ["ok", await zelvoHost.invoke(${JSON.stringify(command)})]; } catch (e) { return ["rejected", e]; }`, SLOW_ANSWER_MS);

test("check_updates: the offer, nothing newer, a failed check; install_update refuses what it cannot verify", async () => {
  const app = await start({ env: env() });
  try {
    offerVersion("1.0.15", { notes: 'Zelvo Builder 1.0.15 – "Neu":\nGrößere Karten' });
    assert.deepEqual(await call(app, "check_updates"), ["ok", { version: "1.0.15", notes: 'Zelvo Builder 1.0.15 – "Neu":\nGrößere Karten' }]);

    manifest = { version: "1.0.15", platforms: manifest.platforms };
    assert.deepEqual(await call(app, "check_updates"), ["ok", { version: "1.0.15", notes: "" }], "no notes: an empty text");

    for (const version of ["1.0.14", "1.0.3"]) {
      offerVersion(version);
      assert.deepEqual(await call(app, "check_updates"), ["ok", null], version);
      assert.deepEqual(await call(app, "install_update"), ["rejected", "Kein Update verfügbar."], version);
    }

    manifest = null;
    assert.deepEqual(await call(app, "check_updates"), [
      "rejected",
      "Update-Prüfung fehlgeschlagen: the update server answered the request for the update manifest with HTTP status 404",
    ]);
    assert.deepEqual(await call(app, "install_update"), [
      "rejected",
      "the update server answered the request for the update manifest with HTTP status 404",
    ]);
    manifest = "<html>kein Manifest</html>";
    assert.deepEqual(await call(app, "check_updates"), ["rejected", "Update-Prüfung fehlgeschlagen: the update manifest is not a JSON object"]);

    // Packages that do not carry a valid signature never run.
    offerVersion("1.0.15", { tamper: true });
    assert.deepEqual(await call(app, "install_update"), ["rejected", "the signature of the update package is not valid"]);
    offerVersion("1.0.15", { sign: false });
    assert.deepEqual(await call(app, "install_update"), ["rejected", "the update signature is malformed"]);
    assert.equal(fs.existsSync(marker), false, "no installer ran");
    assert.equal(app.child.exitCode, null, "the program still runs");
    assert.deepEqual(fs.readdirSync(tmp), [], "a refused package leaves nothing behind");
  } finally {
    await app.close();
  }
});

test("no rollback: a package whose signed comment is not the offer is refused, and nothing runs", async () => {
  requests.length = 0;
  const app = await start({ env: env() });
  try {
    await silentCheckOver(app, requests);
    const cases = [
      // The manifest says 1.0.15 and brings a validly signed older package.
      ["an older package offered as newer", { signedAs: "1.0.5" }, "zelvo-builder 1.0.5 linux-x86_64"],
      ["another platform's package", { comment: "zelvo-builder 1.0.15 windows-x86_64" }, "zelvo-builder 1.0.15 windows-x86_64"],
      ["another product's package", { comment: "zelvo-viewer 1.0.15 linux-x86_64" }, "zelvo-viewer 1.0.15 linux-x86_64"],
      ["minisign's own comment", { comment: "timestamp:1766000000\tfile:pkg-1.0.15" }, "timestamp:1766000000\tfile:pkg-1.0.15"],
    ];
    for (const [what, options, comment] of cases) {
      offerVersion("1.0.15", options);
      const reason = `the signed update package is "${comment}", not the offered "zelvo-builder 1.0.15 linux-x86_64"`;
      assert.deepEqual(await call(app, "check_updates"), ["rejected", `Update-Prüfung fehlgeschlagen: ${reason}`], what);
      requests.length = 0;
      assert.deepEqual(await call(app, "install_update"), ["rejected", reason], what);
      assert.deepEqual(requests, ["/updates/latest.json"], `${what}: the package is not even fetched`);
    }
    assert.equal(fs.existsSync(marker), false, "no installer ran");
    assert.deepEqual(fs.readdirSync(tmp), [], "nothing left behind");
    assert.equal(app.child.exitCode, null, "the program still runs");
  } finally {
    await app.close();
  }
});

test("a manifest that drips in two bytes a second ends the check after its time limit", async () => {
  const slow = http.createServer((req, res) => {
    res.writeHead(200, { "Content-Type": "application/json" });
    const body = JSON.stringify({ version: "1.0.15", platforms: {} }).padEnd(4000, " ");
    let at = 0;
    const timer = setInterval(() => {
      if (res.destroyed || at >= body.length) return clearInterval(timer);
      res.write(body.slice(at, (at += 2)));
    }, 1000);
    res.on("close", () => clearInterval(timer));
  });
  await new Promise((r) => slow.listen(0, "127.0.0.1", r));
  let app;
  try {
    // Inside the try: a server left listening after a failed start would
    // keep the test file from ending.
    app = await start({ env: env(`http://127.0.0.1:${slow.address().port}/updates/latest.json`) });
    const began = Date.now();
    const [how, reason] = await call(app, "check_updates");
    const seconds = (Date.now() - began) / 1000;
    assert.equal(how, "rejected");
    assert.match(reason, /^Update-Prüfung fehlgeschlagen: cannot download the update manifest: Timeout was reached/);
    // The limit is 20 s, connecting included; the dripping server would take half an hour.
    assert.ok(seconds >= 19 && seconds < 40, `the check took ${seconds} s`);
  } finally {
    await app?.close();
    slow.closeAllConnections();
    await new Promise((r) => slow.close(r));
  }
});

test("the version dialog shows the offer; install runs the verified installer and the program ends", async () => {
  offerVersion("1.0.15", { notes: "Zelvo Builder 1.0.15 - Schnellere Suche" });
  const app = await start({ env: env() });
  let ended = false;
  try {
    await openOffer(app);
    assert.deepEqual(
      await app.eval('return [document.getElementById("zvd-upd-msg").textContent, document.getElementById("zvd-upd-note").textContent, document.getElementById("zelvo-update-install").textContent]'),
      ["Version 1.0.15 ist verfügbar.", "Schnellere Suche", "Auf 1.0.15 aktualisieren"],
    );

    // Meanwhile the endpoint offers a later version, signed the legacy way:
    // that one is installed.
    offerVersion("1.0.16", { legacy: true });
    requests.length = 0;
    await app.eval('document.getElementById("zelvo-update-install").click(); return true');
    const { code, signal } = await app.exited;
    ended = true;
    assert.deepEqual([code, signal], [0, null], app.stderr);
    assert.deepEqual(requests, ["/updates/latest.json", "/pkg/1.0.16"]);
    const lines = await waitFor(() => fs.existsSync(marker) && fs.readFileSync(marker, "utf8").trim().split("\n"), "the installer's marker");
    assert.deepEqual(lines, ["1.0.16", "zelvo-builder-1.0.16-installer", fs.realpathSync(app.child.spawnfile)]);
    // The installer runs from a folder of its own that only this user may enter.
    const [folder] = fs.readdirSync(tmp);
    assert.match(folder, /^zelvo-update-/);
    assert.equal(fs.statSync(path.join(tmp, folder)).mode & 0o777, 0o700);
    assert.equal(fs.statSync(path.join(tmp, folder, "zelvo-builder-1.0.16-installer")).mode & 0o777, 0o700);
  } finally {
    if (!ended) await app.close();
    fs.rmSync(marker, { force: true });
  }
});

test("ZELVO_UPDATE_URL values refused before any request", async () => {
  const https = "The configured updater endpoint must use a secure protocol like `https`.";
  const cases = [
    ["http://updates.example.com/latest.json", https],
    ["updates", "ZELVO_UPDATE_URL: relative URL without a base"],
    ["\u00a0https://updates.example.com/latest.json", "ZELVO_UPDATE_URL: relative URL without a base"],
    ["https://updates.example.com:70000/latest.json", "ZELVO_UPDATE_URL: invalid port number"],
  ];
  for (const [url, text] of cases) {
    const app = await start({ env: env(url) });
    try {
      for (const command of ["check_updates", "install_update"]) assert.deepEqual(await call(app, command), ["rejected", text], `${command} ${url}`);
    } finally {
      await app.close();
    }
  }
});

test("a release build never talks plain HTTP, not even on the loopback", { skip: !fs.existsSync(releaseProgram) && "no release build" }, async () => {
  offerVersion("1.0.15");
  // The test build's silent check reaches the local server four seconds
  // after the page loaded...
  requests.length = 0;
  const testBuild = await start({ env: env() });
  try {
    await waitFor(() => requests.includes("/updates/latest.json"), "the test build's silent check", 10000);
  } finally {
    await testBuild.close();
  }
  // ...the release build's, with the same page and settings, does not.
  requests.length = 0;
  const app = await start({ program: releaseProgram, env: env(), waitLoaded: false });
  try {
    // The release build has no control socket: its start is all it shows.
    // A fixed wait on purpose: the silent check must not be sent in this time.
    await new Promise((r) => setTimeout(r, 6000));
    assert.equal(app.child.exitCode, null, app.stderr);
    assert.deepEqual(requests, [], "the silent check sent nothing");
  } finally {
    app.kill();
  }
});
