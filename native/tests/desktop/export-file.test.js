// save_export_file in the real window: the native save dialog as the user
// sees it, answered through the test seams, and the file it leaves behind.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { start, freshProfile, waitFor, SLOW_ANSWER_MS } from "./harness.js";

let app;
let saveDir;
before(async () => {
  const profile = freshProfile();
  saveDir = path.join(profile.dir, "Exporte ü");
  fs.mkdirSync(saveDir);
  // The system's error texts in one language, whatever the machine's.
  app = await start({ profile, env: { LANG: "C.UTF-8", LC_ALL: "C.UTF-8" } });
});
after(async () => app && (await app.close()));

/**
 * Starts the command in the page; the promise settles with ["ok", value] or
 * ["err", text]. `contentJs` makes the content in the page itself, so a
 * large one need not cross the control socket.
 */
function invoke(filename, contentBase64, contentJs = JSON.stringify(contentBase64)) {
  return app.eval(`
    const args = { filename: ${JSON.stringify(filename)}, contentBase64: ${contentJs} };
    try { return ["ok", await zelvoHost.invoke("save_export_file", args)]; }
    catch (e) { return ["err", e]; }`, SLOW_ANSWER_MS);
}
const saveDialog = () => app.oneDialog("save_file", "the save dialog");
const noDialog = () => waitFor(async () => (await app.dialogs()).open.length === 0, "the dialog to close");
const allBytes = Buffer.from(Array.from({ length: 256 }, (_, i) => i));

test("one filter for the name's extension, the name proposed unchanged, the bytes at the chosen path", async () => {
  const cases = [
    ["Zelvo_Nord Süd: 12\u00A0Uhr.png", "png", allBytes],
    ["Zelvo_projekt.v2.json", "json", Buffer.from('{"gebiete":[]}\r\n')],
    ["Zelvo_Vorlage.xlsx", "xlsx", Buffer.alloc(0)],
  ];
  for (const [name, ext, bytes] of cases) {
    const call = invoke(name, bytes.toString("base64"));
    const dialog = await saveDialog();
    assert.deepEqual(dialog.chooser.filters.map((f) => f.name), ["Zelvo Export"], name);
    assert.ok(dialog.chooser.filters[0].patterns.includes(`*.${ext}`), JSON.stringify(dialog.chooser.filters));
    assert.equal(dialog.chooser.currentName, name);
    const target = path.join(saveDir, name);
    assert.equal((await app.answer({ path: target })).ok, true);
    assert.deepEqual(await call, ["ok", target]);
    await noDialog();
    assert.ok(fs.readFileSync(target).equals(bytes), name);
  }
});

test("an existing file is replaced whole; a name typed with another extension is kept", async () => {
  const target = path.join(saveDir, "Karte.bild");
  fs.writeFileSync(target, "x".repeat(5000));
  const call = invoke("Zelvo_karte.png", Buffer.from("PNG").toString("base64"));
  await saveDialog();
  await app.answer({ path: target });
  assert.deepEqual(await call, ["ok", target]);
  assert.equal(fs.readFileSync(target, "utf8"), "PNG");
});

test("cancelling answers null and leaves the folder as it was", async () => {
  const filesBefore = fs.readdirSync(saveDir).sort();
  const call = invoke("Zelvo_abbruch.png", "Zm9v");
  await saveDialog();
  await app.answer("cancel");
  assert.deepEqual(await call, ["ok", null]);
  assert.deepEqual(fs.readdirSync(saveDir).sort(), filesBefore);
});

test("a place without write permission answers the system's error text", async () => {
  // Not even root may create a file at the top of sysfs.
  const call = invoke("Zelvo_karte.png", "Zm9v");
  await saveDialog();
  await app.answer({ path: "/sys/Zelvo_karte.png" });
  assert.deepEqual(await call, ["err", "Permission denied"]);
});

test("refused calls open no dialog; a bad name wins over a bad content", async () => {
  const shown = (await app.dialogs()).shown;
  const tooLarge = { length: 110_000_001, js: '"x".repeat(110000001)' };
  const cases = [
    ["Zelvo_karte.PNG", "Zm9v", "Ungültiger Export-Dateiname."],
    ["Zelvo_a/b.png", "Zm9v", "Ungültiger Export-Dateiname."],
    ["zelvo_karte.png", "Zm9v\n", "Ungültiger Export-Dateiname."],
    ["Zelvo_karte", tooLarge, "Ungültiger Export-Dateiname."],
    // Too large before it is even decoded.
    ["Zelvo_karte.png", tooLarge, "Exportdatei ist zu groß."],
    ["Zelvo_karte.png", "Zm9v=", "Exportdatei konnte nicht dekodiert werden."],
    ["Zelvo_karte.png", "data:image/png;base64,Zm9v", "Exportdatei konnte nicht dekodiert werden."],
  ];
  for (const [name, content, want] of cases) {
    const call = typeof content === "string" ? invoke(name, content) : invoke(name, null, content.js);
    assert.deepEqual(await call, ["err", want], `${name} (${content.length} bytes)`);
  }
  assert.equal((await app.dialogs()).shown, shown);
});

test("two exports at once each get a dialog of their own and their own answer", async () => {
  const first = invoke("Zelvo_eins.csv", Buffer.from("eins").toString("base64"));
  const second = invoke("Zelvo_zwei.svg", Buffer.from("zwei").toString("base64"));
  const open = await waitFor(async () => {
    const o = (await app.dialogs()).open;
    return o.length === 2 && o;
  }, "two save dialogs");
  const byName = Object.fromEntries(open.map((d) => [d.chooser.currentName, d]));
  assert.deepEqual(byName["Zelvo_zwei.svg"].chooser.filters[0].name, "Zelvo Export");
  assert.ok(byName["Zelvo_zwei.svg"].chooser.filters[0].patterns.includes("*.svg"));
  const target = path.join(saveDir, "Zelvo_zwei.svg");
  await app.answer({ path: target }, byName["Zelvo_zwei.svg"].id);
  assert.deepEqual(await second, ["ok", target]);
  await app.answer("cancel", byName["Zelvo_eins.csv"].id);
  assert.deepEqual(await first, ["ok", null]);
  assert.equal(fs.readFileSync(target, "utf8"), "zwei");
  assert.ok(!fs.existsSync(path.join(saveDir, "Zelvo_eins.csv")));
});
