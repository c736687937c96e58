// Answers that come late: update checks against a server that accepts the
// connection and never answers reject only after the manifest's time limit,
// long after WebKit has let go of the context their messages came in. The
// program answers them all, parallel or abandoned by a reload, and lives on.
import { test } from "node:test";
import assert from "node:assert/strict";
import net from "node:net";
import { start, sleep, waitFor, LOAD_MS } from "./harness.js";

// WebKit frees an idle script context on a timer of its own, a few seconds
// after the last message; a reply that took the last reference with it
// ended the program within about 4 s of the rejections. Nothing marks that
// moment from outside, so the program is watched, idle, this long: a fixed
// wait that asserts that nothing happens (the program does not end).
const WATCH_MS = 12000;
// The checks reject at the manifest's time limit (20 s), so the page calls
// that wait for them may take that long and some more.
const LATE_ANSWER_MS = 60000;

async function stalledServer() {
  const sockets = new Set();
  const server = net.createServer((s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return {
    url: `http://127.0.0.1:${server.address().port}/updates/latest.json`,
    async close() {
      for (const s of sockets) s.destroy();
      await new Promise((r) => server.close(r));
    },
  };
}

const checks = (n) => `Array.from({ length: ${n} }, () => zelvoHost.invoke("check_updates"))`;

// Resolves with what the page saw, or fails when the program ends first.
async function settled(app, promise) {
  const ended = app.exited.then(({ code, signal }) => {
    throw new Error(`the program ended (${code ?? signal}) ${app.stderr.slice(-400)}`);
  });
  return Promise.race([promise, ended]);
}

async function watchIdle(app) {
  const ended = await Promise.race([app.exited, sleep(WATCH_MS).then(() => null)]);
  assert.equal(ended, null, `the program ended after the late replies: ${JSON.stringify(ended)} ${app.stderr.slice(-400)}`);
  assert.equal(await app.eval("return zelvoHost.invoke('app_version')"), "1.0.14");
}

test("two and five stalled update checks, and five abandoned by a reload, end without a crash", async () => {
  const server = await stalledServer();
  const env = { ZELVO_UPDATE_URL: server.url };
  const apps = await Promise.all([start({ env }), start({ env }), start({ env })]);
  try {
    const [two, five, abandoned] = apps;
    const rejection = /^Update-Prüfung fehlgeschlagen: cannot download the update manifest: Timeout was reached/;
    const answered = async (app, n) => {
      // One page call that waits for all checks: the test asks nothing
      // meanwhile, so no other message keeps WebKit's context in use.
      const got = await settled(app, app.eval(`return (await Promise.allSettled(${checks(n)})).map((r) => [r.status, r.reason ?? r.value])`, LATE_ANSWER_MS));
      assert.equal(got.length, n);
      for (const [status, reason] of got) {
        assert.equal(status, "rejected");
        assert.match(reason, rejection);
      }
    };
    const reloaded = async (app) => {
      await app.eval(`${checks(5)}.forEach((p) => p.catch(() => {})); return true`);
      // The page that asked is gone when the answers come.
      await app.eval("window.askedHere = true; setTimeout(() => location.reload(), 0); return true");
      await waitFor(
        async () => (await app.window()).loaded && (await app.eval("return !window.askedHere && document.readyState === 'complete'")),
        "the reloaded page",
        LOAD_MS,
      );
      await settled(app, app.eval("return await new Promise((r) => setTimeout(() => r(true), 25000))", LATE_ANSWER_MS));
    };
    await Promise.all([answered(two, 2), answered(five, 5), reloaded(abandoned)]);
    await Promise.all(apps.map(watchIdle));
    for (const app of apps) assert.equal((await app.close()).code, 0, app.stderr);
  } finally {
    for (const app of apps) app.kill();
    await server.close();
  }
});
