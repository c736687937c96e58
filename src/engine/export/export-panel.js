// The panel "Projekt & Export" and the two template buttons of the import
// panel: every file the engine writes, and loading a project file.
//
// Files leave through the global `o`, looked up at each export, so that the
// export bridge (desktop host) or a test can take them over.
import { exportFileName, EXPORT_KINDS, TEMPLATE_FILE_NAME } from "../io/filename.js";
import { areaCsv, sitesCsv } from "../io/csv.js";
import { projectFileText, readProjectFile } from "../io/project-file.js";
import { emptyTemplate, filledTemplate } from "../io/templates.js";
import { mapSvgDocument, mapBackground } from "./export-svg.js";
import { svgToPng, pngScaleOf } from "./export-png.js";
import { legendOverlay } from "./export-legend.js";
import { browserDownload, handOut } from "./export-download.js";
import { installDeliverable } from "./export-deliverable.js";
import { guarded } from "../guarded.js";
import { $ } from "../../common/dom.js";
import { reportFailure } from "../../common/failure.js";
import { exportFailed, PNG_IN_PROGRESS, projectUnreadable, projectLoaded } from "./texts.js";

const G = globalThis;
const XLSX_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const CSV_TYPE = "text/csv;charset=utf-8";

const nameFor = (button) => {
  const [kind, ext] = EXPORT_KINDS[button];
  return exportFileName(kind, ext, new Date());
};

/** The current base map's own units with their postal keys, in map order. */
function currentUnits(engine) {
  const b = engine.base;
  return b.keys.map((key, g) => ({ key, name: b.names[g], plzs: b.plzLists[g] }));
}

/** The map as drawn now with the legends the screen shows: SVG text and the element's size in CSS pixels. */
export function mapDocument(engine) {
  const background = mapBackground(engine.svg);
  // Files are looked at closer than the screen: they take the stored geometry.
  const doc = engine.atFinestDetail(() =>
    mapSvgDocument(engine.svg, {
      background,
      skipStyle: new Set([engine.groups.units, engine.groups.territories]),
      overlay: (frame) => legendOverlay(engine, frame),
    }),
  );
  return { ...doc, background };
}

export function installExportPanel(engine) {
  G.o = browserDownload;

  // A failure of one export is reported and leaves the page as it was.
  const on = (id, fn) => $(id).addEventListener("click", guarded(fn, exportFailed));

  on("btnPng", async () => {
    const button = $("btnPng");
    if (button.disabled) return;
    button.disabled = true;
    try {
      const scale = pngScaleOf($("pngScale"));
      // Drawing the finest base map takes seconds: the notice shows first.
      G.k(PNG_IN_PROGRESS);
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const doc = mapDocument(engine);
      const blob = await svgToPng(doc.text, doc.width, doc.height, scale, doc.background);
      handOut(nameFor("btnPng"), blob);
    } finally {
      button.disabled = false;
    }
  });
  on("btnSvg", () => handOut(nameFor("btnSvg"), new Blob([mapDocument(engine).text], { type: "image/svg+xml" })));
  on("btnCsvGeb", () => handOut(nameFor("btnCsvGeb"), new Blob([areaCsv(engine.state, currentUnits(engine), engine.lookup, engine.base)], { type: CSV_TYPE })));
  on("btnCsvSo", () => handOut(nameFor("btnCsvSo"), new Blob([sitesCsv(engine.state)], { type: CSV_TYPE })));
  on("btnSave", () => handOut(nameFor("btnSave"), new Blob([projectFileText(engine.state)], { type: "application/json" })));
  on("btnVorlage", () => handOut(TEMPLATE_FILE_NAME, new Blob([emptyTemplate()], { type: XLSX_TYPE })));
  on("btnVorlageIst", () => handOut(nameFor("btnVorlageIst"), new Blob([filledTemplate(engine.state, currentUnits(engine), engine.base)], { type: XLSX_TYPE })));
  $("btnPrint").addEventListener("click", () => G.print());

  $("btnLoad").addEventListener("click", () => $("loadFile").click());
  $("loadFile").addEventListener("change", async (e) => {
    const input = e.target;
    const file = input.files?.[0];
    // Cleared at once, so that choosing the same file again loads it again.
    input.value = "";
    if (!file) return;
    let loaded;
    try {
      loaded = readProjectFile(await file.text(), engine.lookup);
    } catch (err) {
      reportFailure(err, (reason) => projectUnreadable(file.name, reason));
      return;
    }
    engine.replaceWhole(loaded.state, []);
    G.fitView();
    G.k(projectLoaded(file.name, loaded.warnings));
  });

  installDeliverable(engine);
}
