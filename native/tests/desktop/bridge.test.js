// The host bridge in the real window: host commands, their replies and the
// shell's refusals.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start } from "./harness.js";

let app;
before(async () => (app = await start()));
after(async () => app && (await app.close()));

// Resolves with ["ok", value] or ["rejected", typeof reason, reason].
const call = (command, argsJs = "undefined") =>
  app.eval(`
    try { return ["ok", await zelvoHost.invoke(${JSON.stringify(command)}, ${argsJs})]; }
    catch (e) { return ["rejected", typeof e, e]; }`);

test("the bridge is in place and its invoke function cannot be replaced", async () => {
  assert.equal(await app.eval('return typeof window.zelvoHost?.invoke'), "function");
  // Page code cannot swap the bridge's function out.
  assert.equal(
    await app.eval('const f = zelvoHost.invoke; try { zelvoHost.invoke = null; } catch {} return zelvoHost.invoke === f'),
    true,
  );
});

test("app_version answers the version text whatever the arguments", async () => {
  for (const args of ["undefined", "{}", '{ "x": 1 }', "null", "[1, 2]"]) {
    assert.deepEqual(await call("app_version", args), ["ok", "1.0.14"], args);
  }
});

test("names that are not host commands are rejected with one plain text", async () => {
  for (const name of ["nope", "App_version", "app_version ", "app-version", "", "ÄPP_versiön 🗺", "app\u0000version"]) {
    assert.deepEqual(await call(name), ["rejected", "string", `Command ${name} not found`], JSON.stringify(name));
  }
  // Text that is no valid Unicode cannot travel as JSON: still one plain text.
  const [kind, type] = await call("\ud800");
  assert.deepEqual([kind, type], ["rejected", "string"]);
});

test("argument errors reject before the command does anything", async () => {
  const cases = [
    ["save_export_file", "{}",
      "invalid args `filename` for command `save_export_file`: command save_export_file missing required key filename"],
    ["save_export_file", '{ "filename": 5 }',
      "invalid args `filename` for command `save_export_file`: invalid type: integer `5`, expected a string"],
    ["save_export_file", '{ "filename": "Zelvo_a.png", "contentBase64": null }',
      "invalid args `contentBase64` for command `save_export_file`: invalid type: null, expected a string"],
    ["export_deliverable", '{ "statejson": "{}" }',
      "invalid args `stateJson` for command `export_deliverable`: command export_deliverable missing required key stateJson"],
  ];
  for (const [command, args, text] of cases) {
    assert.deepEqual(await call(command, args), ["rejected", "string", text], `${command} ${args}`);
  }
  const dialogs = await app.dialogs();
  assert.equal(dialogs.shown, 0, "no dialog opened");
});

test("a command's own refusals reach the page as one plain text and the window keeps working", async () => {
  // Refusals that come before any dialog, file or network access.
  const calls = [
    ["save_export_file", '{ "filename": "karte.png", "contentBase64": "" }', "Ungültiger Export-Dateiname."],
    ["save_export_file", '{ "filename": "Zelvo_Karte.png", "contentBase64": "ab=c" }', "Exportdatei konnte nicht dekodiert werden."],
  ];
  for (const [command, args, want] of calls) {
    assert.deepEqual(await call(command, args), ["rejected", "string", want], command);
  }
  assert.deepEqual(await call("app_version"), ["ok", "1.0.14"]);
});

test("calls in quick succession each get their own answer", async () => {
  const replies = await app.eval(`
    const calls = [];
    for (let i = 0; i < 20; i++) {
      calls.push(zelvoHost.invoke(i % 2 ? "app_version" : "nope" + i).then((v) => "ok:" + v, (e) => "err:" + e));
    }
    return Promise.all(calls);`);
  assert.deepEqual(
    replies,
    Array.from({ length: 20 }, (_, i) => (i % 2 ? "ok:1.0.14" : `err:Command nope${i} not found`)),
  );
});

test("the shell's own commands pass the capability list or are refused", async () => {
  assert.deepEqual(await call("window:title"), ["ok", "Zelvo Builder"]);
  const size = await call("window:inner_size");
  assert.equal(size[0], "ok");
  assert.ok(size[1].width >= 1100 && size[1].height >= 700, JSON.stringify(size));

  // Window-changing commands are not granted: refused, and nothing changes.
  for (const [command, args] of [["window:set_title", '{ "title": "Fremd" }'], ["window:set_size", '{ "width": 300, "height": 200 }'], ["window:close", "{}"]]) {
    const [kind, type, text] = await call(command, args);
    assert.equal(kind, "rejected", command);
    assert.equal(type, "string", command);
    assert.ok(text.length > 0);
  }
  const w = await app.window();
  assert.equal(w.title, "Zelvo Builder");
  assert.ok(w.width >= 1100 && w.height >= 700);

  // The updater facility's commands are granted; without an update server their check fails.
  const [kind, type] = await call("updater:check", "{}");
  assert.equal(kind, "rejected");
  assert.equal(type, "string");
});
