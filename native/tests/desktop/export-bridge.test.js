// The page's export bridge in the real window: the engine's own export
// buttons, the native save dialog answered through the test seams, the
// notice line, the written file; the empty template stays a download.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { start, freshProfile, waitFor } from "./harness.js";

let app;
let downloads;
let saveDir;
before(async () => {
  const profile = freshProfile();
  // Browser downloads land in the profile, never in the user's own folder.
  downloads = path.join(profile.dir, "Downloads");
  saveDir = path.join(profile.dir, "Exporte ü");
  fs.mkdirSync(downloads);
  fs.mkdirSync(saveDir);
  const config = path.join(profile.dir, "config");
  fs.mkdirSync(config);
  fs.writeFileSync(path.join(config, "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  app = await start({ profile, env: { XDG_CONFIG_HOME: config, HOME: profile.dir } });
  // Every notice through the engine's k (the bridge looks k up at each message).
  await app.eval(`
    const shown = globalThis.k;
    window.__notes = [];
    globalThis.k = (text, err) => { window.__notes.push({ text: String(text), err: !!err }); shown(text, err); };`);
});
after(async () => app && (await app.close()));

const click = (id) => app.eval(`document.getElementById(${JSON.stringify(id)}).click()`);
/** The bridge's notices since `from`, without the engine's own "being made" line of the PNG export. */
const notesFrom = async (from) =>
  (await app.eval(`return window.__notes.slice(${from})`)).filter((n) => !/wird erstellt/.test(n.text));
const noteCount = () => app.eval("return window.__notes.length");
const toast = () =>
  app.eval(`const t = document.getElementById("toast"); return { text: t.textContent, err: t.classList.contains("err") }`);
const saveDialog = () => app.oneDialog("save_file", "the save dialog", 30000);
const noDialog = () => waitFor(async () => (await app.dialogs()).open.length === 0, "the dialog to close");

test("PNG: the native save dialog, the file at the chosen path, Gespeichert and the path", async () => {
  const from = await noteCount();
  await click("btnPng");
  // The seam answers with a folder; the dialog keeps the name it proposed.
  const dialog = await saveDialog();
  assert.match(dialog.text, /^Zelvo_Karte_.+\.png$/, "the engine's name proposed unchanged");
  const target = path.join(saveDir, dialog.text);
  assert.equal((await app.answer({ path: target })).ok, true);
  await noDialog();
  const [note] = await waitFor(async () => {
    const n = await notesFrom(from);
    return n.length && n;
  }, "the notice");
  assert.deepEqual(note, { text: "Gespeichert: " + target, err: false });
  assert.deepEqual(await toast(), note);
  const bytes = fs.readFileSync(target);
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], "PNG signature");
  assert.ok(bytes.length > 1000, `a whole image (${bytes.length} bytes)`);
});

test("cancelling the save dialog: Speichern abgebrochen., nothing written", async () => {
  const filesBefore = fs.readdirSync(saveDir).sort();
  const from = await noteCount();
  await click("btnCsvSo");
  await saveDialog();
  await app.answer("cancel");
  await noDialog();
  const [note] = await waitFor(async () => {
    const n = await notesFrom(from);
    return n.length && n;
  }, "the notice");
  assert.deepEqual(note, { text: "Speichern abgebrochen.", err: false });
  assert.deepEqual(fs.readdirSync(saveDir).sort(), filesBefore);
});

/** Records the name of every browser download the page starts (a click on a link with `download`). */
const watchBrowserDownloads = () =>
  app.eval(`
    window.__downloadLinks = [];
    document.addEventListener("click", (e) => {
      if (e.target instanceof HTMLAnchorElement && e.target.hasAttribute("download")) window.__downloadLinks.push(e.target.download);
    }, true);`);

test("the empty template stays a browser download, without a dialog", async () => {
  await watchBrowserDownloads();
  const shown = (await app.dialogs()).shown;
  const from = await noteCount();
  await click("btnVorlage");
  const notes = await waitFor(async () => {
    const n = await notesFrom(from);
    return n.length && n;
  }, "the notice");
  assert.deepEqual(notes, [{ text: "Download gestartet – Datei im Downloadordner prüfen.", err: false }]);
  assert.deepEqual(await app.eval("return window.__downloadLinks"), ["Zelvo_Importvorlage.xlsx"]);
  assert.equal((await app.dialogs()).shown, shown, "no dialog opened");
});

// The page's own blob: addresses belong to the app origin, so the window's
// navigation policy lets the download through.
test("the empty template arrives in the downloads folder", async () => {
  await click("btnVorlage");
  const file = path.join(downloads, "Zelvo_Importvorlage.xlsx");
  await waitFor(() => fs.existsSync(file) && fs.statSync(file).size > 0, "the downloaded template", 10000);
  await waitFor(() => fs.readFileSync(file).subarray(0, 4).equals(Buffer.from("PK\x03\x04", "latin1")), "a whole workbook");
});

test("print hold in the window's web view: a zoom while printing is undone before the next frame; afterprint lets it through", async () => {
  const result = await app.eval(`
    const map = document.getElementById("map");
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(map.getAttribute("viewBox"))));
    const kept = map.getAttribute("viewBox");
    window.dispatchEvent(new Event("beforeprint"));
    document.getElementById("zin").click();
    await null;
    const held = [map.getAttribute("viewBox"), await frame()];
    window.dispatchEvent(new Event("afterprint"));
    document.getElementById("zin").click();
    const after = await frame();
    return { kept, held, after };`);
  assert.ok(result.kept, "the map has a view");
  assert.deepEqual(result.held, [result.kept, result.kept]);
  assert.notEqual(result.after, result.kept);
});
