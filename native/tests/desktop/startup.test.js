// Start and end of the process.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync, execFileSync } from "node:child_process";
import fs from "node:fs";
import { start, freshProfile, testProgram, releaseProgram } from "./harness.js";

const withoutDisplay = () => {
  const env = { ...process.env, ...freshProfile().env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  return env;
};

test("a start without a display ends with status 101 and says why", () => {
  for (const program of [releaseProgram, testProgram]) {
    const r = spawnSync(program, [], { env: withoutDisplay(), encoding: "utf8", timeout: 20000 });
    assert.equal(r.status, 101, `${program}: ${r.stderr}`);
    assert.match(r.stderr, /^Zelvo Builder konnte nicht starten: cannot open display/m, program);
  }
});

test("a start on a display that does not exist fails the same way", () => {
  const env = { ...withoutDisplay(), DISPLAY: ":9876" };
  const r = spawnSync(releaseProgram, [], { env, encoding: "utf8", timeout: 20000 });
  assert.equal(r.status, 101, r.stderr);
  assert.match(r.stderr, /^Zelvo Builder konnte nicht starten: cannot open display: :9876$/m);
});

test("the release program carries no test seam", () => {
  const strings = execFileSync("strings", ["-a", releaseProgram], { maxBuffer: 1 << 30 }).toString();
  for (const seam of ["ZELVO_TEST_SOCKET", "ZELVO_TEST_HOLD_COMMANDS", "ZELVO_TEST_RESTART_WINDOW_S", "TestSeams", "unknown op: "]) {
    assert.ok(!strings.includes(seam), `release program contains ${seam}`);
  }
  // The check itself works: the test build has them.
  const testStrings = execFileSync("strings", ["-a", testProgram], { maxBuffer: 1 << 30 }).toString();
  assert.ok(testStrings.includes("ZELVO_TEST_SOCKET"));
});

test("closing the window ends the process with status 0", async () => {
  const app = await start();
  const { code } = await app.close();
  assert.equal(code, 0);
});

test("closing the window while a command is under way ends the process at once", async () => {
  const app = await start({ env: { ZELVO_TEST_HOLD_COMMANDS: "1" } });
  await app.eval(`
    window.__settled = false;
    zelvoHost.invoke("check_updates", {}).finally(() => (window.__settled = true));
    zelvoHost.invoke("save_export_file", { filename: "Zelvo_a.png", contentBase64: "" }).finally(() => (window.__settled = true));`);
  assert.equal(await app.eval("return window.__settled"), false);
  const t0 = Date.now();
  await app.request({ op: "close" });
  const killer = setTimeout(() => app.kill(), 10000);
  const { code, signal } = await app.exited;
  clearTimeout(killer);
  assert.equal(signal, null, "ended by itself");
  assert.equal(code, 0);
  assert.ok(Date.now() - t0 < 10000);
});

test("the data folder is named by the application identifier", async () => {
  const profile = freshProfile();
  const app = await start({ profile });
  await app.eval('localStorage.setItem("zelvo_desktop_probe", "1")');
  await app.close();
  const folder = `${profile.env.XDG_DATA_HOME}/de.zelvo.vertriebskarten.builder`;
  assert.ok(fs.existsSync(folder), folder);
  assert.ok(fs.readdirSync(folder).length > 0, "the web view keeps its data there");
});
