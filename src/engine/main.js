// The map engine of the builder page: reads RAW, draws the current base map
// into the SVG element `map`, binds the controls and offers the bridge.
// This file only puts the pieces together, in the order they need each
// other; each piece keeps its own state.
//
// Functions that other scripts call or replace by name (k, setTool,
// fitView, saveSoon, openUnitDialog) are globals, and the engine itself
// calls them through the global object, so that a later replacement takes
// effect.
import { $ } from "../common/dom.js";
import { unproject } from "../geo/codec.js";
import { loadGeodata } from "./state/geodata.js";
import { edgeIndexSteps } from "./geometry/edge-index.js";
import { createDissolver } from "./geometry/outline.js";
import { runWeightSteps } from "./geometry/simplify-runs.js";
import { readStartOutlines, withStartOutlines } from "./geometry/start-outlines.js";
import { createJob, runInSlices } from "./geometry/steps.js";
import { createView } from "./render/view.js";
import { freeAreaOf } from "./render/free-area.js";
import { createLayers } from "./render/layers.js";
import { scaleFor } from "./render/scale-bar.js";
import { createTerritoryShapes } from "./render/territory-shapes.js";
import { createOutlineWriter } from "./render/detail-levels.js";
import { guarded } from "./guarded.js";
import { installTerritoryPanel } from "./panels/territory-panel.js";
import { installLabels } from "./labels/labels.js";
import { installSites } from "./sites/sites-panel.js";
import { installTableView } from "./panels/table-view.js";
import { installImportPanel } from "./io/import-panel.js";
import { installExportPanel } from "./export/export-panel.js";
import { installSearchField } from "./panels/search-field.js";
import { defaultState, validateState, createPlzLookup } from "./state/index.js";
import { createStore, createEngine } from "./state/store.js";
import { createSelection, selectionStats, boxOfPlz } from "./state/selection.js";
import { createAutosaveSession } from "./state/autosave-session.js";
import { createMapGroups } from "./render/map-groups.js";
import { createRenderer } from "./render/base-map-renderer.js";
import { createStateBorders } from "./render/state-borders.js";
import { bindMapSettings, readMapControls } from "./panels/map-settings.js";
import { bindMapDrawing } from "./render/map-drawing.js";
import { bindSelectionPanel } from "./panels/selection-panel.js";
import { installColourModes } from "./panels/colour-modes.js";
import { renderSelectionCount } from "./panels/status-fields.js";
import { createUnitDetailsDialog } from "./panels/unit-details.js";
import { createNotice } from "./notice.js";
import { createTooltip } from "./tooltip.js";
import { createTools, bindMapTools } from "./tools.js";
import { createStudioBridge } from "./bridge.js";

const G = globalThis;
// RAW is a global constant of the page's geodata script: a lexical binding,
// not a property of the global object.
/* global RAW */
const raw = RAW;
// The viewer template's build of the engine defines this as true: a
// deliverable neither reads nor writes the working state in web storage.
/* global __ZELVO_VIEWER__ */
const viewerBuild = typeof __ZELVO_VIEWER__ !== "undefined" && __ZELVO_VIEWER__ === true;

// ---- geodata ----
// The page build derives the outlines of the first base map and the units'
// boxes (geometry/start-outlines.js): the first map is drawn from them, and
// the rings of RAW are decoded and indexed after the first frame, a slice
// at a time, or at once by whatever needs them earlier.
/* global __ZELVO_START_OUTLINES__ */
// Marks let benchmarks see where the start goes (performance timeline).
const mark = (name) => performance.mark("zelvo:" + name);
mark("start");
const startData = typeof __ZELVO_START_OUTLINES__ === "string" ? JSON.parse(__ZELVO_START_OUTLINES__) : null;
const known = readStartOutlines(startData);
const geo = loadGeodata(raw, { boxes: known?.boxes });
const start = known?.units === geo.keys.length ? known : null;
mark("decoded");
const indexJob = createJob(() => edgeIndexSteps(geo));
let dissolverMade = null;
const realDissolver = () => (dissolverMade ??= createDissolver(indexJob.value()));
// What the state borders read, made when they first read it.
const edgeIndex = new Proxy({}, { get: (_, name) => indexJob.value()[name] });
const dissolver = { dissolve: (...args) => realDissolver().dissolve(...args) };
const lookup = createPlzLookup(raw);
const outlines = withStartOutlines(() => createOutlineWriter(geo, indexJob.value(), realDissolver()), start);
const territoryShapes = createTerritoryShapes(geo, outlines);
function prepareGeometry() {
  runInSlices([geo.geometrySteps, indexJob.steps, () => runWeightSteps(indexJob.value(), geo), () => void realDissolver()], {
    done: () => mark("prepared"),
  });
}

// ---- the map and its pieces, each after what it needs ----
// The store comes first: every other piece tells it what happened, and it
// tells the listeners, the map's own pieces first.
const store = createStore({ state: defaultState(), save: () => G.saveSoon?.() });
const svg = $("map");
svg.setAttribute("preserveAspectRatio", "xMidYMid meet");
svg.setAttribute("data-bg", "dark");
const groups = createMapGroups(svg);
const layers = createLayers(raw, groups);
const borders = createStateBorders({ geo, edgeIndex, dissolver, group: groups.border });
const view = createView(svg, store.viewChanged);
// Fits keep clear of the panels that float over the map.
view.setFreeArea(freeAreaOf(svg));
const controls = readMapControls();
const renderer = createRenderer({ geo, raw, groups, view, outlines, territoryShapes, countriesOn: controls.countriesOn, mark });
store.on("view", (v) => {
  const box = v.box;
  const [, lat] = unproject(box.x + box.w / 2, box.y + box.h / 2);
  const s = scaleFor(v.scale, lat);
  $("scaleTxt").textContent = s.text;
  $("scaleBar").style.width = `${Math.round(s.px)}px`;
  // Borders and city names keep their size on the screen; the unit paths
  // keep their data until the view settles (detail-levels.js).
  renderer.viewChanged(v.scale);
  layers.scaleCities(v.scale);
});
const selection = createSelection({
  drawing: renderer.drawing,
  isDrawn: renderer.isDrawn,
  marks: renderer.marks,
  changed: store.selectionChanged,
});
const showSelection = () => renderSelectionCount(selection.keys.size, selectionStats(selection.keys, renderer.drawing(), geo, lookup));
store.on("selection", showSelection);
const settings = bindMapSettings({ svg, view, renderer, layers, borders, controls, store });
bindMapDrawing({ store, renderer, selection, view, borders, controls, geo, showSelection });

const zoomToPlz = (keys) => {
  const box = boxOfPlz(geo, Array.from(keys ?? []));
  if (box) view.fitBox(box, 0.15, 2500);
};

const tools = createTools(svg);
const tooltip = createTooltip({ svg, view, renderer, groups, geo, lookup });
bindMapTools({ svg, view, groups, tools, renderer, selection, tooltip, geo, store });
bindSelectionPanel({ geo, raw, renderer, selection, zoomToPlz });
document.addEventListener("click", (e) => {
  const closer = e.target.closest?.("[data-close]");
  if (closer) $(closer.getAttribute("data-close"))?.close();
});
const unitDialog = createUnitDetailsDialog({ store, renderer, lookup });
const session = createAutosaveSession({ store, selection, tools, view, lookup, viewer: viewerBuild });
$("btnNeustart").addEventListener("click", guarded(() => session.restart()));

// ---- the page's globals ----
G.k = createNotice();
G.setTool = tools.setTool;
G.fitView = () => view.fit();
G.saveSoon = session.saveSoon;
G.openUnitDialog = (key) => unitDialog.open(key);
G.applyState = (s) => {
  // Checked whole first: a state that cannot be applied changes nothing.
  const st = validateState(s, lookup);
  store.replaceWhole(st, selection.keys);
};
G.zelvoStudioBridge = createStudioBridge({ store, selection, renderer, geo, lookup, zoomToPlz });

const engine = createEngine({ geo, raw, lookup, svg, view, groups, store, renderer, selection, tools, zoomToPlz });

// ---- start ----
// The first base map is drawn before the feature modules are installed, so
// that nothing of theirs stands between the geodata and the map; they then
// get the start's events in the order a later change sends them.
// The controls follow the state, also where the browser brought back
// form values of an earlier visit.
settings.show(store.state);
// With the units' boxes known, the view is set before the map is drawn, so
// that the first drawing has the detail of that view at once.
if (start) {
  // The first drawing covers every postal-code unit of the countries on.
  const on = controls.countriesOn();
  view.setFullBox(boxOfPlz(geo, geo.keys.filter((key) => on[key[0]])) ?? [0, 0, raw.W, raw.H]);
  view.fit();
  renderer.settleDetail();
}
store.drawMap();
G.setTool("pan");
G.fitView();
mark("first-map");
// The page's own files come first (logo, release history), then the frame.
if (document.readyState === "complete") requestAnimationFrame(prepareGeometry);
else window.addEventListener("load", () => requestAnimationFrame(prepareGeometry), { once: true });
installTerritoryPanel(engine);
installColourModes(engine, renderer);
installLabels(engine);
installSites(engine);
installTableView(engine);
installImportPanel(engine);
installExportPanel(engine);
installSearchField(engine);
mark("installed");
store.announceStart(view);
session.restoreAtStart();
// The page's later scripts set up their parts before the document is
// loaded (the studio's fresh start puts the map on paper): that too is the
// start, not a change of the user's work.
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", session.endStart, { once: true });
else session.endStart();
mark("ready");
