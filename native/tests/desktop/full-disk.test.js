// Saving onto a full disk in the real window: the export and the deliverable
// each fail with the system's text, the file that was there stays byte for
// byte, and nothing half-written is left beside it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { start, freshProfile, waitFor, SLOW_ANSWER_MS } from "./harness.js";

let app;
let disk;
let mounted = false;
let cannotMount = "";

// A 1 MiB file system of the test's own; unmounted and removed however the
// test ends, the process's exit included.
function unmount() {
  if (mounted) {
    try {
      execFileSync("umount", ["-l", disk], { stdio: "ignore" });
    } catch {
      // already unmounted
    }
    mounted = false;
  }
  if (disk) fs.rmSync(disk, { recursive: true, force: true });
}
process.on("exit", unmount);

before(async () => {
  disk = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-full-disk-"));
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=1m", "tmpfs", disk], { stdio: "pipe" });
    mounted = true;
  } catch (e) {
    cannotMount = `cannot mount a tmpfs (${String(e.stderr || e.message).trim()}); this test needs root`;
    return;
  }
  // The system's error texts in one language, whatever the machine's.
  app = await start({ profile: freshProfile(), env: { LANG: "C.UTF-8", LC_ALL: "C.UTF-8" } });
});
after(async () => {
  if (app) await app.close();
  unmount();
});

const saveDialog = () => app.oneDialog("save_file", "the save dialog");

async function saveOntoFullDisk(t, command, argsJs) {
  if (cannotMount) return t.skip(cannotMount);
  const target = path.join(disk, "Zelvo_Projekt.json");
  const old = crypto.randomBytes(480 * 1024);
  fs.writeFileSync(target, old, { mode: 0o640 });
  const call = app.eval(`
    try { return ["ok", await zelvoHost.invoke(${JSON.stringify(command)}, ${argsJs})]; }
    catch (e) { return ["err", e]; }`, SLOW_ANSWER_MS);
  await saveDialog();
  assert.equal((await app.answer({ path: target })).ok, true);
  await waitFor(async () => (await app.dialogs()).open.length === 0, "the save dialog to take the answer");
  assert.deepEqual(await call, ["err", "No space left on device"]);
  assert.ok(fs.readFileSync(target).equals(old), "the old file is unchanged");
  assert.equal(fs.statSync(target).mode & 0o777, 0o640);
  assert.deepEqual(fs.readdirSync(disk), ["Zelvo_Projekt.json"]);
}

test("an export larger than the free room keeps the old file", async (t) => {
  // 700 KB of bytes made in the page, more than the disk has left beside
  // the old file.
  await saveOntoFullDisk(
    t,
    "save_export_file",
    `{ filename: "Zelvo_Projekt.json", contentBase64: btoa("{" + "x".repeat(700 * 1024 - 2) + "}") }`,
  );
});

test("a deliverable (the 4 MB viewer) keeps the old file", async (t) => {
  await saveOntoFullDisk(t, "export_deliverable", `{ stateJson: '{"state":null}' }`);
});

test("with room on the disk the save goes through", async (t) => {
  if (cannotMount) return t.skip(cannotMount);
  const target = path.join(disk, "Zelvo_Projekt.json");
  const call = app.eval(`
    try { return ["ok", await zelvoHost.invoke("save_export_file", { filename: "Zelvo_Projekt.json", contentBase64: btoa("[1,2]") })]; }
    catch (e) { return ["err", e]; }`, SLOW_ANSWER_MS);
  await saveDialog();
  assert.equal((await app.answer({ path: target })).ok, true);
  assert.deepEqual(await call, ["ok", target]);
  assert.equal(fs.readFileSync(target, "utf8"), "[1,2]");
  assert.equal(fs.statSync(target).mode & 0o777, 0o640);
  assert.deepEqual(fs.readdirSync(disk), ["Zelvo_Projekt.json"]);
});
