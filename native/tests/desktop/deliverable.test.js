// export_deliverable in the real window: the native save dialog, the baked
// page from the built-in template or from templates/viewer.html beside the
// program, and the watermark line of this user and day.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root, start, freshProfile, testProgram, waitFor, SLOW_ANSWER_MS } from "./harness.js";

const STATE = "/*__ZELVO_STATE__*/ null";
const WM = '/*__ZELVO_WM__*/ ""';
const builtinTemplate = path.join(root, "build/viewer.html");
const overrideDir = path.join(path.dirname(testProgram), "templates");
const overrideFile = path.join(overrideDir, "viewer.html");

let app;
let saveDir;
let createdOverrideDir = false;
before(async () => {
  const profile = freshProfile();
  saveDir = path.join(profile.dir, "Karten");
  fs.mkdirSync(saveDir);
  if (!fs.existsSync(overrideDir)) {
    fs.mkdirSync(overrideDir);
    createdOverrideDir = true;
  }
  app = await start({ profile, env: { LANG: "C.UTF-8", LC_ALL: "C.UTF-8" } });
});
after(async () => {
  fs.rmSync(overrideFile, { force: true });
  if (createdOverrideDir) fs.rmSync(overrideDir, { recursive: true, force: true });
  if (app) await app.close();
});

/** The account's real name (the first field of its comment), else its login name. */
function userName() {
  const entry = execFileSync("getent", ["passwd", String(os.userInfo().uid)]).toString().trim().split(":");
  return entry[4].split(",")[0] || entry[0];
}
function today() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return `${two(d.getDate())}.${two(d.getMonth() + 1)}.${String(d.getFullYear()).padStart(4, "0")}`;
}
/** The host's baking, written again from its rules: every match, in order, "</" and "<!--" escaped. */
function bake(template, stateJson, watermark) {
  const escape = (s) => s.split("</").join("<\\/").split("<!--").join("\\u003c!--");
  const literal = escape(
    '"' + watermark.replace(/[\\"\u0000-\u001f]/g, (c) => (c === '"' || c === "\\" ? "\\" + c : "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"))) + '"',
  );
  return template.split(STATE).join(escape(stateJson)).split(WM).join(literal);
}

function invoke(stateJson) {
  return app.eval(`
    try { return ["ok", await zelvoHost.invoke("export_deliverable", { stateJson: ${JSON.stringify(stateJson)} })]; }
    catch (e) { return ["err", e]; }`, SLOW_ANSWER_MS);
}
const saveDialog = () => app.oneDialog("save_file", "the save dialog");
// The call settles only once the dialog has taken the answer: waiting for
// that with a bound turns an answer the dialog never took into a failure
// instead of a test that hangs.
async function answerDialog(response) {
  assert.equal((await app.answer(response)).ok, true);
  await waitFor(async () => (await app.dialogs()).open.length === 0, "the save dialog to take the answer");
}
async function bakeInto(name, stateJson) {
  const call = invoke(stateJson);
  const dialog = await saveDialog();
  const target = path.join(saveDir, name);
  await answerDialog({ path: target });
  assert.deepEqual(await call, ["ok", target]);
  return { dialog, bytes: fs.readFileSync(target) };
}

const state = JSON.stringify({
  state: {
    gebiete: [
      { id: 1, name: "Nord </script><b>x</b>", plzs: ["D10115"] },
      { id: 2, name: "Süd <!--<script>", plzs: ["D80331"] },
    ],
  },
});
const watermark = () => `Erstellt mit Zelvo Builder · ${userName()} · ${today()}`;

test("the built-in template baked: the dialog, the state and the watermark in place", async () => {
  fs.rmSync(overrideFile, { force: true });
  const { dialog, bytes } = await bakeInto("Zelvo_Karte.html", state);
  assert.deepEqual(dialog.chooser.filters.map((f) => f.name), ["HTML-Karte"]);
  assert.ok(dialog.chooser.filters[0].patterns.includes("*.html"));
  assert.equal(dialog.chooser.currentName, "Zelvo_Karte.html");

  const template = fs.readFileSync(builtinTemplate, "utf8");
  const text = bytes.toString("utf8");
  assert.equal(text, bake(template, state, watermark()));
  // UTF-8 without a byte-order mark; the middle dots stand as characters.
  assert.notEqual(bytes[0], 0xef);
  assert.ok(text.includes(`"Erstellt mit Zelvo Builder \u00B7 `));
  assert.ok(!text.includes("</script><b>"));
  assert.ok(!text.includes("<!--<script>"));
  assert.ok(!text.includes(STATE) && !text.includes(WM));
});

test("templates/viewer.html beside the program replaces the built-in one while it is there and text", async () => {
  try {
    fs.writeFileSync(overrideFile, `<script>a = ${STATE}; b = ${STATE}; w = ${WM};</script>\r\n`);
    let { bytes } = await bakeInto("eigene.html", state);
    assert.equal(bytes.toString("utf8"), bake(fs.readFileSync(overrideFile, "utf8"), state, watermark()));

    // Read anew at each deliverable: without placeholders, written unchanged.
    fs.writeFileSync(overrideFile, "<p>keine Platzhalter</p>");
    ({ bytes } = await bakeInto("ohne.html", state));
    assert.equal(bytes.toString("utf8"), "<p>keine Platzhalter</p>");

    // Not UTF-8: the built-in template, silently.
    fs.writeFileSync(overrideFile, Buffer.from([0x3c, 0x70, 0x3e, 0xfc, 0x3c]));
    ({ bytes } = await bakeInto("kaputt.html", state));
    assert.equal(bytes.toString("utf8"), bake(fs.readFileSync(builtinTemplate, "utf8"), state, watermark()));
  } finally {
    fs.rmSync(overrideFile, { force: true });
  }
});

test("cancelling answers null and writes nothing", async () => {
  const filesBefore = fs.readdirSync(saveDir).sort();
  const call = invoke(state);
  await saveDialog();
  await answerDialog("cancel");
  assert.deepEqual(await call, ["ok", null]);
  assert.deepEqual(fs.readdirSync(saveDir).sort(), filesBefore);
});

test("a place without write permission answers the system's error text", async () => {
  const call = invoke(state);
  await saveDialog();
  await answerDialog({ path: "/sys/Zelvo_Karte.html" });
  assert.deepEqual(await call, ["err", "Permission denied"]);
});
