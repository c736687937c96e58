// Nothing outlives the window: a pipeline program still running ends with
// the program, however the program ends, and the page-storage folder of a
// second program that was killed is removed by the next start.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { freshProfile, root, start, waitFor } from "./harness.js";
import { programWithPipeline, running, startPipelineImport } from "./stand-ins.js";

const list = path.join(root, "native/tests/fixtures/pipeline/Kunden Süd.csv");

test("a pipeline program still running ends with the program: window closed, SIGTERM, SIGINT, SIGHUP", async () => {
  const ways = [
    ["the window closed", (app) => app.close()],
    ...["SIGTERM", "SIGINT", "SIGHUP"].map((signal) => [signal, (app) => app.child.kill(signal)]),
  ];
  const left = [];
  try {
    for (const [way, end] of ways) {
      const stand = programWithPipeline({ script: "" });
      const pidFile = path.join(stand.dir, "pid");
      // Hangs for ever without reading its input, as its own process (exec).
      fs.writeFileSync(path.join(stand.dir, "a/b/pipeline"), `#!/bin/sh\necho $$ > '${pidFile}'\nexec sleep 600\n`, { mode: 0o755 });
      const app = await start({ program: stand.program });
      try {
        await startPipelineImport(app);
        await app.oneDialog("open_file", "the open dialog");
        await app.answer({ path: list });
        const pid = Number(await waitFor(() => fs.existsSync(pidFile) && fs.readFileSync(pidFile, "utf8").trim(), `${way}: the pipeline's start`));
        left.push(pid);
        assert.equal(running(pid), true);
        assert.equal(await app.eval("return window.__pipelineCall"), null, `${way}: the import is under way`);
        await end(app);
        await app.exited;
        await waitFor(() => !running(pid), `${way}: the pipeline program to end with the program`);
      } finally {
        app.kill();
        stand.remove();
      }
    }
  } finally {
    for (const pid of left) if (running(pid)) process.kill(pid, "SIGKILL");
  }
});

test("the next start removes the folder of a killed second program, and only that", async () => {
  const profile = freshProfile();
  const tmp = path.join(profile.dir, "tmp");
  fs.mkdirSync(tmp);
  const folders = () => fs.readdirSync(tmp).sort();
  // A folder of the same name that no program of ours locked: the start
  // cannot tell whose it is and leaves it.
  const stranger = path.join(tmp, "zelvo-builder-Ab12Cd");
  fs.mkdirSync(path.join(stranger, "data"), { recursive: true });

  const first = await start({ profile });
  const apps = [first];
  try {
    const killed = await start({ profile, env: { TMPDIR: tmp } });
    apps.push(killed);
    const [own] = folders().filter((f) => f !== path.basename(stranger));
    assert.match(own, /^zelvo-builder-\w{6}$/);
    await waitFor(() => fs.existsSync(path.join(tmp, own, "data")), "the second program's page storage");
    killed.kill();
    await killed.exited;
    assert.ok(folders().includes(own), "a killed program cannot remove its folder");

    const next = await start({ profile, env: { TMPDIR: tmp } });
    apps.push(next);
    const after = folders();
    assert.equal(after.includes(own), false, "the killed program's folder is gone");
    assert.ok(after.includes(path.basename(stranger)), "the folder nobody locked stays");
    const [nextOwn] = after.filter((f) => f !== path.basename(stranger));
    assert.ok(nextOwn, "the new program has a folder of its own");

    // A folder whose program still runs stays, however many programs start.
    const another = await start({ profile, env: { TMPDIR: tmp } });
    apps.push(another);
    assert.ok(folders().includes(nextOwn), "the running program's folder stays");
    assert.equal(await next.eval("return zelvoHost.invoke('app_version')"), "1.0.14", "and its program goes on working");
    assert.equal(folders().length, 3);
  } finally {
    for (const app of apps.reverse()) if (app.child.exitCode === null) await app.close();
  }
  assert.deepEqual(folders(), [path.basename(stranger)], "each program removed its own folder as it closed");
});
