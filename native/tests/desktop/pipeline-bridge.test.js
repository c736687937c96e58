// import_via_pipeline in the real program: the native open dialog answered
// as a user would, the pipeline program found beside the build, and the
// page's own button importing the answer. Copies of the program in a folder
// of their own show the missing program and stand-ins for it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { root, start, waitFor } from "./harness.js";
import { programWithPipeline } from "./stand-ins.js";

const pipeline = path.join(root, "pipeline/dist/pipeline");
const hasPipeline = fs.existsSync(pipeline);
const noPipeline = hasPipeline ? false : `${pipeline} is not built (make pipeline)`;
// A name with a blank and an umlaut, so the path reaches the program as UTF-8.
const list = path.join(root, "native/tests/fixtures/pipeline/Kunden Süd.csv");
const notFound =
  "Pipeline nicht gefunden. Einmalig bauen mit pipeline/build_pipeline – oder den eingebauten Import (Daten-Import-Panel) verwenden.";

/** What the program itself answers for `file`, asked without the host. */
const direct = (file) => execFileSync(pipeline, [], { input: JSON.stringify({ input: file }) }).toString("utf8");

/**
 * Starts the call in the page; `settled()` gives {ok, value|error} once the
 * promise settles, undefined while it is pending.
 */
async function invoke(app) {
  await app.eval(`
    window.__pipelineCall = undefined;
    zelvoHost.invoke("import_via_pipeline", {}).then(
      (value) => (window.__pipelineCall = { ok: true, value }),
      (error) => (window.__pipelineCall = { ok: false, error }));`);
  const settled = () => app.eval("return window.__pipelineCall");
  return { settled, result: () => waitFor(settled, "the command's answer", 30000) };
}

const openDialog = (app) => app.oneDialog("open_file", "the open dialog");

const pipelineButton = `[...document.querySelectorAll("#panImport button")].find((b) => b.textContent === "Große Datei über Pipeline importieren…")`;

// The studio shows one section's panels at a time: open the one with the import panel.
async function showPipelineButton(app) {
  await app.eval(`
    const panel = document.getElementById("panImport");
    const rail = document.getElementById("studio-daten");
    if (!rail) panel.open = true;
    else if (!panel.classList.contains("studio-visible")) rail.click();`);
  await waitFor(() => app.eval(`const b = ${pipelineButton}; return !!b && b.offsetParent !== null;`), "the pipeline button to show");
}

/** A copy of the program in a folder of its own, so that it looks for the pipeline there. */
const lonelyProgram = (pipelineScript) => programWithPipeline({ script: pipelineScript ?? undefined });

// ---- the program beside the build ----------------------------------------------

let app;
before(async () => (app = await start()));
after(async () => app && (await app.close()));

test("a chosen list comes back as the program's own answer text", { skip: noPipeline }, async () => {
  const call = await invoke(app);
  const dialog = await openDialog(app);
  // One filter: the customer lists the program reads, in either case.
  assert.deepEqual(dialog.chooser.filters, [
    { name: "Kundenliste", patterns: ["*.xlsx", "*.XLSX", "*.csv", "*.CSV", "*.txt", "*.TXT"] },
  ]);
  assert.equal(await call.settled(), null, "pending while the dialog is open");
  assert.equal((await app.answer({ path: list })).ok, true);
  const result = await call.result();
  assert.deepEqual(result, { ok: true, value: direct(list) });
  assert.equal(typeof result.value, "string");
  assert.deepEqual(JSON.parse(result.value).karte.map((r) => [r.plz, r.gebiet, r.wert]), [
    ["10115", "Nord", 19.5],
    ["20095", "Nord", 3],
    ["80331", "Süd", 1200.25],
  ]);
});

test("cancelling the dialog answers null", { skip: noPipeline }, async () => {
  const call = await invoke(app);
  await openDialog(app);
  await app.answer("cancel");
  assert.deepEqual(await call.result(), { ok: true, value: null });
});

test("a file the program cannot read is reported with its own words", { skip: noPipeline }, async () => {
  const call = await invoke(app);
  await openDialog(app);
  const empty = path.join(root, "native/tests/fixtures/pipeline/leer.csv");
  await app.answer({ path: empty });
  const result = await call.result();
  assert.equal(result.ok, false);
  assert.match(result.error, /^Pipeline abgebrochen: \S/);
  assert.ok(result.error.includes(empty), result.error);
});

test("the import panel's button imports the list's rows", { skip: noPipeline }, async () => {
  await showPipelineButton(app);
  await app.eval(`${pipelineButton}.click()`);
  await openDialog(app);
  assert.equal(await app.eval(`return ${pipelineButton}.disabled`), true, "one import at a time from the button");
  await app.answer({ path: list });
  await waitFor(() => app.eval(`return !${pipelineButton}.disabled`), "the import to end");
  const state = await app.eval("return zelvoStudioBridge.capture().state");
  const territory = (name) => state.gebiete.find((g) => g.name === name);
  assert.deepEqual([...territory("Nord").plzs].sort(), ["D10115", "D20095"]);
  assert.deepEqual(territory("Süd").plzs, ["D80331"]);
  const value = (key) => (typeof state.flaechen[key] === "number" ? state.flaechen[key] : state.flaechen[key]?.wert);
  assert.deepEqual(["D10115", "D20095", "D80331"].map(value), [19.5, 3, 1200.25]);
});

// ---- copies of the program in a folder of their own ---------------------------

test("without the program the rejection comes at once and no dialog opens", async () => {
  const lonely = lonelyProgram(null);
  const other = await start({ program: lonely.program });
  try {
    const shown = (await other.dialogs()).shown;
    const call = await invoke(other);
    assert.deepEqual(await call.result(), { ok: false, error: notFound });
    assert.equal((await other.dialogs()).shown, shown);
  } finally {
    await other.close();
    lonely.remove();
  }
});

test("a long run keeps the window working; the program's report shows in the notice line", async () => {
  // A stand-in that reads the request, takes its time and fails as the real
  // program does.
  const lonely = lonelyProgram(`cat > "$(dirname "$0")/request"; sleep 2; echo "pipeline: Datei unlesbar" >&2; exit 1`);
  const other = await start({ program: lonely.program });
  try {
    await showPipelineButton(other);
    await other.eval(`${pipelineButton}.click()`);
    await openDialog(other);
    await other.answer({ path: list });
    const request = path.join(path.dirname(lonely.program), "request");
    await waitFor(() => fs.existsSync(request) && fs.readFileSync(request, "utf8").length > 0, "the request");
    assert.equal(fs.readFileSync(request, "utf8"), JSON.stringify({ input: list }));
    // The program is still running: the import waits, the page does not.
    assert.equal(await other.eval(`return ${pipelineButton}.disabled`), true);
    assert.equal(await other.eval("return document.getElementById('selBasis').value.length > 0"), true);
    await waitFor(() => other.eval(`return !${pipelineButton}.disabled`), "the import to end");
    const toast = await other.eval(`const t = document.getElementById("toast"); return { text: t.textContent, err: t.classList.contains("err") };`);
    assert.deepEqual(toast, { text: "Pipeline abgebrochen: pipeline: Datei unlesbar\n", err: true });
  } finally {
    await other.close();
    lonely.remove();
  }
});
