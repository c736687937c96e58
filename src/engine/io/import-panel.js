// The panel "Daten-Import": pasted cells, dropped or chosen files, and in
// the desktop host the import through the `pipeline` program. Every source
// ends in the same rows and the same applyImport; an import that yields no
// usable row changes nothing.
import { parsePastedText, parseImportFile, parsePipelineAnswer, expectedColumns } from "./import-rows.js";
import { applyImport } from "./apply-import.js";
import { importNotice, NOTHING_TO_IMPORT, fileNotSupported, clearQuestion, cleared } from "./texts.js";
import { clearValues, clearDescriptions } from "../state/unit-data.js";
import { hostBridge, invokeHost } from "../host-bridge.js";
import { $ } from "../../common/dom.js";
import { confirmed } from "../../common/confirm.js";
import { reportFailure } from "../../common/failure.js";

const G = globalThis;
const FILE_TYPES = /\.(xlsx|csv|txt|tsv)$/i;
export const PIPELINE_LABEL = "Große Datei über Pipeline importieren…";

/** The hint of one kind: its columns and the heading parts that name them. */
export function importHint(kind) {
  const cols = expectedColumns(kind);
  const list = cols.map((c) => c.label).join(" · ");
  const parts = cols.map((c) => c.headings.join("/")).join(", ");
  return `Spalten: ${list}. Überschriften erkannt am Wortteil: ${parts}. Ohne Überschriftenzeile in dieser Reihenfolge; Dezimalkomma erlaubt.`;
}

// The current base map's units, for rows that name a unit by its key
// (the pre-filled template).
function importLookup(engine) {
  const b = engine.base;
  return {
    hasPlz: engine.lookup.hasPlz,
    givenIds: engine.givenIds,
    hasUnit: (key) => b.groupOf.has(key),
    unitPlzs: (key) => {
      const g = b.groupOf.get(key);
      return g === undefined ? [] : b.plzLists[g];
    },
  };
}

/** Applies parsed rows to the state of this moment and reports. */
function runImport(engine, imported) {
  const before = engine.state;
  const { state: next, counts } = applyImport(before, imported, importLookup(engine));
  const notice = importNotice(counts);
  if (!counts.accepted) {
    G.k(notice.text, true);
    return false;
  }
  engine.commit(next, { territories: next.gebiete !== before.gebiete, repaint: true });
  G.k(notice.text, false);
  return true;
}

function importPasted(engine, kind) {
  const text = $("impText")?.value ?? "";
  if (!text.trim()) {
    G.k(NOTHING_TO_IMPORT, true);
    return;
  }
  try {
    runImport(engine, parsePastedText(text, kind));
  } catch (err) {
    reportFailure(err);
  }
}

// A chosen or dropped file is imported at once: choosing it is the
// user's decision already.
async function importFile(engine, file, kind) {
  if (!file) return;
  if (!FILE_TYPES.test(file.name)) {
    G.k(fileNotSupported(file.name), true);
    return;
  }
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    runImport(engine, parseImportFile(bytes, file.name, kind));
  } catch (err) {
    reportFailure(err);
  }
}

async function clearAll(engine, what) {
  const values = what === "wert";
  if (!(await confirmed(clearQuestion(values)))) return;
  const next = values ? clearValues(engine.state) : clearDescriptions(engine.state);
  engine.commit(next, { repaint: true });
  G.k(cleared(values), false);
}

async function importViaPipeline(engine, button) {
  button.disabled = true;
  try {
    const answer = await invokeHost("import_via_pipeline", {});
    // null: the user cancelled the file dialog.
    if (answer === null || answer === undefined) return;
    const text = typeof answer === "string" ? answer : JSON.stringify(answer);
    runImport(engine, parsePipelineAnswer(text));
  } catch (err) {
    // The host's rejection is a finished German text: shown unchanged.
    reportFailure(err);
  } finally {
    button.disabled = false;
  }
}

function addPipelineButton(engine) {
  const zone = $("dropzone");
  if (!zone || !hostBridge()) return;
  const row = document.createElement("div");
  row.className = "row";
  const button = document.createElement("button");
  button.type = "button";
  button.className = "mini";
  button.textContent = PIPELINE_LABEL;
  button.title = "Kundenliste (.xlsx, .csv, .txt) über das Pipeline-Programm einlesen";
  button.addEventListener("click", () => importViaPipeline(engine, button));
  row.append(button);
  // After the drop zone and its hidden file field.
  const file = $("impFile");
  const after = file && file.previousElementSibling === zone ? file : zone;
  after.after(row);
}

/** Files dragged over the drop zone light it up; a dropped one goes to `dropped`. */
function bindDropZone(zone, dropped) {
  const hasFiles = (e) => [...(e.dataTransfer?.types ?? [])].includes("Files");
  zone.addEventListener("dragenter", (e) => {
    if (!hasFiles(e)) return;
    e.preventDefault();
    zone.classList.add("hover");
  });
  zone.addEventListener("dragover", (e) => {
    if (!hasFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = "copy";
    zone.classList.add("hover");
  });
  zone.addEventListener("dragleave", (e) => {
    if (!zone.contains(e.relatedTarget)) zone.classList.remove("hover");
  });
  zone.addEventListener("drop", (e) => {
    e.preventDefault();
    zone.classList.remove("hover");
    dropped(e.dataTransfer?.files?.[0]);
  });
}

export function installImportPanel(engine) {
  let kind = "karte";
  function chooseKind(next) {
    kind = next;
    $("impTabKarte")?.classList.toggle("active", kind === "karte");
    $("impTabSo")?.classList.toggle("active", kind === "standorte");
    const hint = $("impHint");
    if (hint) hint.textContent = importHint(kind);
  }

  document.addEventListener("click", (e) => {
    const t = e.target instanceof Element ? e.target : null;
    if (!t) return;
    if (t.closest("#dropzone")) {
      $("impFile")?.click();
      return;
    }
    const b = t.closest("button");
    if (!b) return;
    if (b.id === "impTabKarte") chooseKind("karte");
    else if (b.id === "impTabSo") chooseKind("standorte");
    else if (b.id === "btnImport") importPasted(engine, kind);
    else if (b.id === "btnWerteLeeren") clearAll(engine, "wert").catch(reportFailure);
    else if (b.id === "btnBeschrLeeren") clearAll(engine, "beschreibung").catch(reportFailure);
  });

  $("impFile")?.addEventListener("change", (e) => {
    const input = e.target;
    const file = input.files?.[0];
    // Emptied, so that choosing the same file again imports it again.
    input.value = "";
    importFile(engine, file, kind);
  });

  const zone = $("dropzone");
  if (zone) bindDropZone(zone, (file) => importFile(engine, file, kind));
  addPipelineButton(engine);
  chooseKind("karte");
}
