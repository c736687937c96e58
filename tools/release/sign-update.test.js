import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs, signUpdate, PLATFORM, trustedComment } from "./sign-update.js";

test("the manifest carries a signature that minisign accepts for the package", (t) => {
  const dir = mkdtempSync(join(tmpdir(), "zelvo-release-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  // A throwaway key without a password; real release keys have one.
  execFileSync("minisign", ["-G", "-W", "-p", join(dir, "k.pub"), "-s", join(dir, "k.key")], { stdio: "ignore" });
  const pkg = join(dir, "zelvo-builder-1.0.15-installer");
  writeFileSync(pkg, "#!/bin/sh\nexit 0\n");
  writeFileSync(join(dir, "notes.txt"), "Zelvo Builder 1.0.15 – Schnellere Suche\n");
  const out = join(dir, "latest.json");
  const url = "https://updates.zelvo.de/updates/zelvo-builder-1.0.15-installer";
  signUpdate(["--version", "1.0.15", "--package", pkg, "--url", url, "--notes-file", join(dir, "notes.txt"), "--out", out], {
    ZELVO_RELEASE_KEY: join(dir, "k.key"),
  });

  const m = JSON.parse(readFileSync(out, "utf8"));
  assert.deepEqual(Object.keys(m), ["version", "notes", "pub_date", "platforms"]);
  assert.equal(m.version, "1.0.15");
  assert.equal(m.notes, "Zelvo Builder 1.0.15 – Schnellere Suche");
  assert.match(m.pub_date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
  assert.equal(m.platforms[PLATFORM].url, url);
  assert.equal(m.platforms[PLATFORM].size, readFileSync(pkg).length);
  const sig = join(dir, "from-manifest.minisig");
  writeFileSync(sig, Buffer.from(m.platforms[PLATFORM].signature, "base64"));
  execFileSync("minisign", ["-V", "-q", "-p", join(dir, "k.pub"), "-m", pkg, "-x", sig]);
  // The program installs the package only when the signed comment names the offer.
  assert.equal(readFileSync(sig, "utf8").split("\n")[2], "trusted comment: zelvo-builder 1.0.15 linux-x86_64");
  assert.equal(trustedComment("1.0.15"), "zelvo-builder 1.0.15 linux-x86_64");
  writeFileSync(pkg, "#!/bin/sh\nrm -rf /\n");
  assert.throws(() => execFileSync("minisign", ["-V", "-q", "-p", join(dir, "k.pub"), "-m", pkg, "-x", sig], { stdio: "ignore" }));
});

test("no key, no semantic version, no https: nothing is signed", () => {
  const ok = ["--version", "1.0.15", "--package", "p", "--url", "https://x/p"];
  assert.throws(() => signUpdate(ok, {}), /ZELVO_RELEASE_KEY/);
  assert.throws(() => parseArgs(["--version", "v1.0.15", "--package", "p", "--url", "https://x/p"]), /semantic version/);
  assert.throws(() => parseArgs(["--version", "1.0.15", "--package", "p", "--url", "http://x/p"]), /https/);
  assert.throws(() => parseArgs(["--version", "1.0.15", "--url", "https://x/p"]), /--package/);
});
