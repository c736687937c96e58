// Starts the real program for the desktop tests and talks to it through the
// test build's control socket: run page code, read the window's state,
// answer native dialogs.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const testProgram = process.env.ZELVO_TEST_PROGRAM || path.join(root, "build/native-test/zelvo-builder");
export const releaseProgram = process.env.ZELVO_RELEASE_PROGRAM || path.join(root, "build/native/zelvo-builder");

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** How long a wait for the program or its page gives them, on a loaded machine too. */
export const WAIT_MS = 60000;

/** Polls `probe` until it gives a truthy value; fails after `timeoutMs` naming `what`. */
export async function waitFor(probe, what, timeoutMs = WAIT_MS, intervalMs = 50) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    await sleep(intervalMs);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last && last.message ? last.message : JSON.stringify(last)})`);
}

// Profiles live until the test file ends; restarts within a test reuse them.
const profiles = [];
process.on("exit", () => {
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

/** A fresh home for the web view's data, as a new user would have. */
export function freshProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zelvo-desktop-"));
  profiles.push(dir);
  return { dir, env: { XDG_DATA_HOME: path.join(dir, "data"), XDG_CACHE_HOME: path.join(dir, "cache") } };
}

/** How long a start may take until the page has loaded, on a loaded machine too. */
export const LOAD_MS = 120000;

/** How long one call of the control socket may wait for the program's answer. */
export const ANSWER_MS = 20000;
/**
 * The limit for page calls that answer only after the test has answered a
 * dialog, after a large content was made and sent, or after an update
 * check's own time limit: longer than an answer on a loaded machine.
 */
export const SLOW_ANSWER_MS = 120000;

// What a call asked for, as its time-limit message names it.
function describe(message) {
  const js = message.js === undefined ? "" : ` ${message.js.replace(/\s+/g, " ").slice(0, 80)}`;
  return `${message.op}${js}`;
}

function request(socket, message, timeoutMs = ANSWER_MS) {
  return new Promise((resolve, reject) => {
    const c = net.createConnection(socket, () => c.write(JSON.stringify(message) + "\n"));
    const timer = setTimeout(() => {
      c.destroy();
      reject(new Error(`no answer to ${describe(message)} within ${timeoutMs / 1000} s`));
    }, timeoutMs);
    let buf = "";
    c.on("data", (d) => {
      buf += d;
      const nl = buf.indexOf("\n");
      if (nl >= 0) {
        clearTimeout(timer);
        c.end();
        resolve(JSON.parse(buf.slice(0, nl)));
      }
    });
    c.on("error", (e) => {
      clearTimeout(timer);
      reject(e);
    });
  });
}

/** `promise`, or a failure naming `what` when it has not settled within `timeoutMs`. */
export function within(promise, what, timeoutMs = ANSWER_MS) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no ${what} within ${timeoutMs / 1000} s`)), timeoutMs);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

/**
 * Starts a program; resolves once its page has loaded (test build) or at
 * once (`waitLoaded: false`).
 */
export async function start({ program = testProgram, profile = freshProfile(), env = {}, waitLoaded = true } = {}) {
  const socket = path.join(profile.dir, `control-${process.pid}-${Date.now()}.sock`);
  const child = spawn(program, [], {
    // The page's silent update check goes to a closed local port, never to
    // the real update server; tests of the updater name their own.
    env: { ...process.env, ...profile.env, ZELVO_TEST_SOCKET: socket, ZELVO_UPDATE_URL: "http://127.0.0.1:9/updates/latest.json", ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const app = {
    child,
    profile,
    socket,
    stdout: "",
    stderr: "",
    startedAt: process.hrtime.bigint(),
    exited: new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal }))),
    request: (m, timeoutMs) => request(socket, m, timeoutMs),
    /** Runs page code; `timeoutMs` for code that waits on purpose longer than an answer may take. */
    async eval(js, timeoutMs = ANSWER_MS) {
      const r = await request(socket, { op: "eval", js }, timeoutMs);
      if (!r.ok) throw new Error("page code failed: " + r.error);
      return r.value;
    },
    window: () => request(socket, { op: "window" }),
    dialogs: () => request(socket, { op: "dialogs" }),
    answer: (response, id) => request(socket, id === undefined ? { op: "answer", response } : { op: "answer", response, id }),
    /** Waits until exactly one native dialog is open, of `kind` when given. */
    async oneDialog(kind, what = kind || "the dialog", timeoutMs = WAIT_MS) {
      const [dialog] = await waitFor(async () => {
        const { open } = await app.dialogs();
        return open.length === 1 && open;
      }, what, timeoutMs);
      if (kind && dialog.kind !== kind) throw new Error(`${what}: a ${dialog.kind} dialog is open, not ${kind}`);
      return dialog;
    },
    async close() {
      if (child.exitCode !== null) return app.exited;
      await request(socket, { op: "close" }).catch(() => {});
      return within(app.exited, "end of the program after the close request");
    },
    kill() {
      if (child.exitCode === null) child.kill("SIGKILL");
    },
  };
  child.stdout.on("data", (d) => (app.stdout += d));
  child.stderr.on("data", (d) => (app.stderr += d));
  if (waitLoaded) {
    try {
      await waitFor(async () => {
        if (child.exitCode !== null) throw new Error(`program ended (${child.exitCode}): ${app.stderr}`);
        const w = await app.window();
        return w.ok && w.loaded && (await app.eval("return document.readyState === 'complete'"));
      }, "the page to load", LOAD_MS);
    } catch (e) {
      // A program left running would keep the test file from ending; one
      // that never opened its page may have said why on its standard error.
      if (child.exitCode === null) e.message += `; the program's standard error: ${app.stderr.trim() || "(nothing)"}`;
      app.kill();
      throw e;
    }
  }
  return app;
}

/** Standard deviation of the window's pixels: 0 for a blank window. */
export function screenshot(xid, file) {
  execFileSync("import", ["-window", String(xid), file]);
  return Number(execFileSync("convert", [file, "-colorspace", "gray", "-format", "%[fx:standard_deviation]", "info:"]).toString());
}
