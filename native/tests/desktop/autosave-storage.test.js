// The autosave in a data folder that keeps nothing: the web view takes the
// page's writes and drops them unseen, so the program checks the folder
// and the page says so until the folder takes writes again. The folder is
// a small file system of the test's own, filled up or mounted read-only.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { start, freshProfile, waitFor } from "./harness.js";
import { mountTmpfs } from "./tmpfs.js";

const NOT_KEPT =
  "Änderungen werden nicht gesichert: Der Datenordner ist schreibgeschützt oder voll. „Projekt speichern“ sichert die Arbeit als Datei.";
const REFUSED_AT_START =
  "Der Datenordner nimmt wieder Daten auf, doch beim Start war er nicht beschreibbar: Automatisch gesichert wird erst nach einem Neustart des Programms wieder, damit der dort gesicherte Arbeitsstand erhalten bleibt. Bis dahin sichert „Projekt speichern“ die Arbeit als Datei.";


/** A profile whose data folder is a tmpfs of `size`. */
function profileOnTmpfs(size) {
  const profile = freshProfile();
  const folder = path.join(profile.env.XDG_DATA_HOME, "de.zelvo.vertriebskarten.builder");
  mountTmpfs(folder, `size=${size}`);
  return { profile, folder };
}

/**
 * Whether any process still has a file of `folder` open or mapped (WebKit's
 * processes outlive the window briefly; its storage maps its SQLite files,
 * and a mapping, too, keeps the folder from being remounted read-only).
 */
function openFilesIn(folder) {
  for (const pid of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if (fs.readFileSync(`/proc/${pid}/maps`, "utf8").includes(` ${folder}/`)) return true;
    } catch {
      // gone meanwhile, or not ours to read
    }
    let fds;
    try {
      fds = fs.readdirSync(`/proc/${pid}/fd`);
    } catch {
      continue;
    }
    for (const fd of fds) {
      try {
        if (fs.readlinkSync(`/proc/${pid}/fd/${fd}`).startsWith(folder + "/")) return true;
      } catch {
        // closed meanwhile
      }
    }
  }
  return false;
}

async function closeAndRelease(app, folder) {
  assert.equal((await app.close()).code, 0, app.stderr);
  await waitFor(() => !openFilesIn(folder), "the program's processes to let go of the data folder");
}

function fill(folder) {
  try {
    execFileSync("dd", ["if=/dev/zero", `of=${path.join(folder, "fuellung")}`, "bs=4k"], { stdio: "ignore" });
  } catch {
    // ends with "No space left on device": full
  }
  assert.equal(Number(execFileSync("df", ["--output=avail", folder]).toString().split("\n")[1].trim()), 0, "the disk is full");
}

// Units selected through the engine, and what the page holds in storage.
const select = (app, count) =>
  app.eval(`
    const keys = zelvoStudioBridge.units().slice(0, ${count}).map((u) => u.key);
    zelvoStudioBridge.selectKeys(keys, "replace");
    return keys.sort();`);
const stored = (app) => app.eval('const t = localStorage.getItem("zelvo_html"); return t && JSON.parse(t).auswahl.slice().sort()');
const warning = (app) => app.eval('const w = document.getElementById("autosaveWarnung"); return w && !w.hidden ? w.textContent : null');
const waitWarning = (app, text, what) => waitFor(async () => (await warning(app)) === text, what);

async function work(app, count) {
  const keys = await select(app, count);
  await waitFor(async () => JSON.stringify(await stored(app)) === JSON.stringify(keys), `the autosave of ${count} units`);
  return keys;
}

/**
 * The units of the entry on disk, read from the web view's own storage file
 * (SQLite, values in UTF-16) without going through a program: what a start
 * would find if it can read it.
 */
function storedOnDisk(folder) {
  const db = path.join(folder, "localstorage", "zelvo_localhost_0.localstorage");
  const hex = execFileSync("sqlite3", [`file:${db}?mode=ro`, "select hex(value) from ItemTable where key = 'zelvo_html'"]).toString().trim();
  return hex ? JSON.parse(Buffer.from(hex, "hex").toString("utf16le")).auswahl.slice().sort() : null;
}

test("the disk fills while the program runs: the warning at the first change not kept, until there is room again", async () => {
  const { profile, folder } = profileOnTmpfs("3m");
  let app = await start({ profile });
  try {
    await work(app, 2);
    assert.equal(await warning(app), null, "no warning while the folder takes writes");
    fill(folder);
    await work(app, 4);
    await waitWarning(app, NOT_KEPT, "the warning at the first change not kept");
    const six = await work(app, 6);
    assert.equal(await warning(app), NOT_KEPT, "it stays while changes are not kept");

    // Room again: the warning goes without a further change, and what was
    // not kept is written now.
    fs.rmSync(path.join(folder, "fuellung"));
    await waitFor(async () => (await warning(app)) === null, "the warning to go once there is room");
    await closeAndRelease(app, folder);
    assert.deepEqual(storedOnDisk(folder), six, "on disk");

    app = await start({ profile });
    assert.deepEqual(await stored(app), six, "the change made while the disk was full is kept");
    assert.equal(await warning(app), null);
  } finally {
    await app.close();
  }
});

const unwritable = [
  ["read-only", (folder) => execFileSync("mount", ["-o", "remount,ro", folder]), (folder) => execFileSync("mount", ["-o", "remount,rw", folder])],
  ["full", fill, (folder) => fs.rmSync(path.join(folder, "fuellung"))],
];

// Whether the web view reads its storage at such a start depends on the
// state its files were left in; the stored work is kept either way.
for (const [name, spoil, mend] of unwritable) {
  test(`a ${name} data folder at the start: the warning at once, and the stored work is never overwritten`, async () => {
    const { profile, folder } = profileOnTmpfs("3m");
    let app = await start({ profile });
    const three = await work(app, 3);
    await closeAndRelease(app, folder);
    assert.deepEqual(storedOnDisk(folder), three);

    spoil(folder);
    app = await start({ profile });
    try {
      await waitWarning(app, NOT_KEPT, "the warning at the start");
      await select(app, 5);
      assert.equal(await warning(app), NOT_KEPT);

      // Writable again: this run's storage was opened while the folder
      // refused writes, so nothing is written until the next start, and
      // the page says so.
      mend(folder);
      await waitWarning(app, REFUSED_AT_START, "the warning that saving resumes after a restart");
      await select(app, 6);
      assert.equal(await warning(app), REFUSED_AT_START);
      await closeAndRelease(app, folder);
      assert.deepEqual(storedOnDisk(folder), three, "the stored work is the one from before");

      app = await start({ profile });
      assert.equal(await warning(app), null, "the next start saves as usual");
      const seven = await work(app, 7);
      await closeAndRelease(app, folder);
      assert.deepEqual(storedOnDisk(folder), seven);
    } finally {
      await app.close();
    }
  });
}
