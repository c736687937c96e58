// A local update server for the desktop tests of the updater: a throwaway
// minisign key, packages signed as the release tool signs them, and
// packages that drip in two bytes a second.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { trustedComment } from "../../../tools/release/sign-update.js";
import { SLOW_ANSWER_MS, waitFor } from "./harness.js";

/** The installer stand-in: writes what it was started with to `marker`, then ends. */
export const installer = (version, marker) => `#!/bin/sh\nprintf '%s\\n' "${version}" "$(basename "$0")" "$@" > '${marker}'\n`;

export async function startUpdateServer() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-update-server-"));
  execFileSync("minisign", ["-G", "-W", "-p", path.join(work, "test.pub"), "-s", path.join(work, "test.key")], { stdio: "ignore" });
  const pubkey = fs.readFileSync(path.join(work, "test.pub")).toString("base64");

  const server = {
    work,
    pubkey,
    manifest: null,
    packages: new Map(), // path -> { body, drip }
    requests: [],
    // Bytes of a dripping package sent so far, and whether its answer ended early.
    dripped: 0,
    dripClosed: false,
  };

  const sign = (name, body, comment) => {
    const file = path.join(work, name);
    fs.writeFileSync(file, body);
    execFileSync("minisign", ["-S", "-s", path.join(work, "test.key"), "-m", file, "-t", comment], { stdio: "ignore" });
    return fs.readFileSync(file + ".minisig").toString("base64");
  };

  /**
   * Offers `version` with `body` as its package. `drip`: sent two bytes a
   * second; `size`: the size the manifest states (none when undefined);
   * `tamper`: the body served is not the one signed.
   */
  server.offer = (version, body, { drip = false, size, tamper = false, signedAs = version } = {}) => {
    const signature = sign(`pkg-${version}`, body, trustedComment(signedAs));
    server.packages.set(`/pkg/${version}`, { body: tamper ? body + "\n# verändert\n" : body, drip });
    const entry = { url: `${server.base}/pkg/${version}`, signature };
    if (size !== undefined) entry.size = size;
    server.manifest = { version, notes: "", platforms: { "linux-x86_64": entry } };
    // A new offer's download counts from nothing: a wait for its first
    // bytes must not be met by an earlier download's.
    server.dripped = 0;
    server.dripClosed = false;
  };

  const http_ = http.createServer((req, res) => {
    server.requests.push(req.url);
    if (req.url === "/updates/latest.json" && server.manifest) {
      res.writeHead(200, { "Content-Type": "application/json" });
      return res.end(JSON.stringify(server.manifest));
    }
    const pkg = server.packages.get(req.url);
    if (!pkg) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": Buffer.byteLength(pkg.body) });
    if (!pkg.drip) return res.end(pkg.body);
    server.dripped = 0;
    server.dripClosed = false;
    const bytes = Buffer.from(pkg.body);
    const timer = setInterval(() => {
      if (server.dripped >= bytes.length) return res.end();
      res.write(bytes.subarray(server.dripped, server.dripped + 2));
      server.dripped += 2;
    }, 1000);
    res.on("close", () => {
      clearInterval(timer);
      server.dripClosed = server.dripped < bytes.length;
    });
  });
  await new Promise((r) => http_.listen(0, "127.0.0.1", r));
  server.base = `http://127.0.0.1:${http_.address().port}`;
  server.close = async () => {
    http_.closeAllConnections();
    await new Promise((r) => http_.close(r));
    fs.rmSync(work, { recursive: true, force: true });
  };
  /** The program's environment: this server and key, and `tmp` as its temporary folder. */
  server.env = (tmp) => ({ ZELVO_UPDATE_URL: `${server.base}/updates/latest.json`, ZELVO_TEST_UPDATE_PUBKEY: pubkey, TMPDIR: tmp });
  return server;
}

/**
 * ["ok", value] or ["rejected", reason] of a call through the page's bridge;
 * update commands download and verify, so they may take a while to answer.
 */
export const call = (app, command, args = {}) =>
  app.eval(`try { return ["ok", await zelvoHost.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})]; } catch (e) { return ["rejected", e]; }`, SLOW_ANSWER_MS);

/**
 * Opens the version dialog of a program whose endpoint offers an update and
 * waits until its card offers the update. Every check hides the install
 * button until it has its answer, and the page's own silent check comes a
 * few seconds after the start: a click while it runs would do nothing. So
 * the dialog opens only after that check has shown the offer.
 */
export async function openOffer(app) {
  const offered = () =>
    app.eval(`const install = document.getElementById("zelvo-update-install");
      return document.getElementById("zvd-upd-status").dataset.state === "available" && !install.hidden && !install.disabled;`);
  await waitFor(offered, "the silent check's offer");
  await app.eval("zelvoVersionInfo.open(); return true");
  await waitFor(offered, "the offer in the card");
}

/**
 * Waits until the page's own silent check, a few seconds after its start,
 * is over, so that it cannot land among the requests a test counts.
 * `requests`: the server's record, emptied before the program started. The
 * check button is disabled before the check's request goes out and enabled
 * once its answer is in.
 */
export const silentCheckOver = (app, requests) =>
  waitFor(
    async () => requests.includes("/updates/latest.json") && !(await app.eval('return document.getElementById("zelvo-update-check").disabled')),
    "the page's own update check",
  );
