// The map engine of the builder page: reads RAW, draws the current base map
// into the SVG element `map`, binds the controls and offers the bridge.
//
// Functions that other scripts call or replace by name (k, setTool,
// fitView) are globals, and the engine itself calls them through the global
// object, so that a later replacement takes effect.
import { unproject } from "../geo/codec.js";
import { loadGeodata, COUNTRIES } from "./state/geodata.js";
import { buildEdgeIndex } from "./geometry/edge-index.js";
import { createDissolver } from "./geometry/outline.js";
import { buildBaseMap } from "./state/basemaps.js";
import { createPathSink } from "./render/path-sink.js";
import { parsePlzRanges, plzInRanges } from "./geometry/plz-ranges.js";
import { nextSelection, invertedSelection } from "./selection.js";
import { createView } from "./render/view.js";
import { freeAreaOf } from "./render/free-area.js";
import { createLayers, createGroup } from "./render/layers.js";
import { scaleFor } from "./render/scale-bar.js";
import { bindMapGestures } from "./render/gestures.js";
import { createGestureRaster } from "./render/gesture-raster.js";
import { createTerritoryShapes } from "./render/territory-shapes.js";
import { createOutlineWriter, createDetailSwitch, FINEST } from "./render/detail-levels.js";
import { createStoredHits } from "./geometry/stored-hits.js";
import { sizeText } from "./panels/territory-list.js";
import { createAutosaveStore, keepAside } from "./state/autosave-store.js";
import { createUnitDialog, openUnitOnDoubleClick } from "./panels/unit-dialog.js";
import { installTerritoryPanel } from "./panels/territory-panel.js";
import { guarded } from "./guarded.js";
import { installColourModes } from "./colour-modes.js";
import { installLabels } from "./labels/labels.js";
import { installSites } from "./sites/sites-panel.js";
import { installTableView } from "./panels/table-view.js";
import { installImportPanel } from "./io/import-panel.js";
import { installExportPanel } from "./export/export-panel.js";
import { installSearchField } from "./panels/search-field.js";
import {
  defaultState, validateState, captureSnapshot, snapshotJson, restoreSnapshot, createPlzLookup, autosaveText, readAutosave,
  AUTOSAVE_KEY, RESTORE_NOTICE, updateTerritory, territoryKey, territoryIdOfKey, plzStats, groupStats, setData,
  unitData, territoryData,
} from "./state/index.js";

const G = globalThis;
const SVG_NS = "http://www.w3.org/2000/svg";
// RAW is a global constant of the page's geodata script: a lexical binding,
// not a property of the global object.
/* global RAW */
const raw = RAW;
// The viewer template's build of the engine defines this as true: a
// deliverable neither reads nor writes the working state in web storage.
/* global __ZELVO_VIEWER__ */
const viewerBuild = typeof __ZELVO_VIEWER__ !== "undefined" && __ZELVO_VIEWER__ === true;
const $ = (id) => document.getElementById(id);
const fmtInt = new Intl.NumberFormat("de-DE", { maximumFractionDigits: 0 });
const fmtArea = new Intl.NumberFormat("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
const COUNTRY_TAG = { D: "", A: " (AT)", C: " (CH)" };
const SWITCHES = { D: "ccD", A: "ccA", C: "ccC" };

// ---- geodata, decoded once ------------------------------------------------
// Marks let benchmarks see where the start goes (performance timeline).
const mark = (name) => performance.mark("zelvo:" + name);
mark("start");
const geo = loadGeodata(raw);
mark("decoded");
const edgeIndex = buildEdgeIndex(geo);
mark("indexed");
const dissolver = createDissolver(edgeIndex);
const lookup = createPlzLookup(raw);
// Postal-code unit -> id of its territory, or -1. Territories take their
// units out of the base map; their merged shape stands in their place.
const territoryOf = new Int32Array(geo.keys.length).fill(-1);
const outlines = createOutlineWriter(geo, edgeIndex, dissolver);
const territoryShapes = createTerritoryShapes(geo, outlines);

// ---- the SVG container ----------------------------------------------------
const svg = $("map");
svg.setAttribute("preserveAspectRatio", "xMidYMid meet");
svg.setAttribute("data-bg", "dark");
const unitsG = createGroup(svg, "units");
unitsG.setAttribute("fill-rule", "evenodd");
// Territory shapes lie above the units; they take the units' border style.
const terrG = createGroup(svg, "terr");
terrG.setAttribute("fill-rule", "evenodd");
const layerGroups = {
  aqua: createGroup(svg, "aqua"),
  rivers: createGroup(svg, "rivers"),
  roadsS: createGroup(svg, "roadsS"),
  roadsP: createGroup(svg, "roadsP"),
};
layerGroups.aqua.setAttribute("fill-rule", "evenodd");
const borderG = createGroup(svg, "blBorder");
// Site circles and labels lie above the layers, the site symbols on top.
const circlesG = createGroup(svg, "soCircles");
const labelsG = createGroup(svg, "labels");
layerGroups.cities = createGroup(svg, "cities");
const sitesG = createGroup(svg, "sites");
for (const g of [...Object.values(layerGroups), borderG]) g.style.display = "none";
const layers = createLayers(raw, layerGroups);

// ---- working state of this engine -----------------------------------------
let base = null; // units of the current base map (basemaps.js)
let paths = []; // group index -> its path element
// The map state (state/defaults.js); every change replaces the object.
let state = defaultState();
// "G:<id>" -> {territory, members, path, bbox} of the territory shapes drawn.
let shown = new Map();
// Nothing is saved while the page is still starting: a start alone is no
// change of the working state.
let starting = true;
let selection = new Set();
let tool = "pan";
let toolBeforePlacement = "pan";
let looseEdges = 0;

const view = createView(svg, onViewChange);
// Fits keep clear of the panels that float over the map.
view.setFreeArea(freeAreaOf(svg));

// The engine's own events for its feature modules: "drawn" after the map's
// unit and territory paths were drawn anew, "state" after every change of
// the map state ({whole: true} when a whole state replaced it), "selection",
// "view" (the view), "place" (map coordinates of a click with the placement
// tool).
const listeners = new Map();
function onEngine(event, fn) {
  if (!listeners.has(event)) listeners.set(event, []);
  listeners.get(event).push(fn);
}
function emit(event, arg) {
  for (const fn of listeners.get(event) ?? []) fn(arg);
}

// The fill of a unit or territory path, or null for the style's neutral
// fill. The colour modes replace it (engine.setFill).
let fillOf = (key) => {
  const tid = territoryIdOfKey(key);
  if (tid !== null) return shown.get(key)?.territory.farbe ?? null;
  return state.flaechen[key]?.farbe || null;
};

function countriesOn() {
  const on = {};
  for (const c of COUNTRIES) on[c] = $(SWITCHES[c]).checked;
  return on;
}

// ---- drawing ----------------------------------------------------------------
function writeOutline(sink, b, g) {
  looseEdges += outlines.write(sink, b.members, b.memberStart[g], b.memberStart[g + 1]);
}

// The last few base maps drawn, with their path data: switching back to one
// skips grouping and outlining. An entry holds for the same base map, the
// same countries and the same territory of every postal-code unit.
const drawnCache = [];
const DRAWN_CACHE_SIZE = 4;

function baseMapWithPaths(basis, on) {
  const countries = COUNTRIES.filter((c) => on[c]).join("");
  const hit = drawnCache.findIndex((e) => e.basis === basis && e.countries === countries && sameTerritories(e.territoryOf));
  if (hit >= 0) {
    const [entry] = drawnCache.splice(hit, 1);
    drawnCache.unshift(entry);
    return entry;
  }
  const b = buildBaseMap(geo, basis, on, territoryOf);
  mark("grouped");
  // A unit that the last drawing of this base map had with the same
  // postal-code units keeps its path data: a territory edit outlines only
  // the units it changed.
  const prev = drawnCache.find((e) => e.basis === basis && e.countries === countries);
  looseEdges = 0;
  // The new outlines in one buffer; each unit's part is a slice of the one
  // text (path data is ASCII, so the sink's byte positions are text
  // positions).
  const sink = createPathSink();
  const ds = new Array(b.count);
  const fresh = [];
  for (let g = 0; g < b.count; g++) {
    const pg = prev?.base.groupOf.get(b.keys[g]);
    if (pg !== undefined && sameMembers(prev.base, pg, b, g)) {
      ds[g] = prev.ds[pg];
      continue;
    }
    writeOutline(sink, b, g);
    fresh.push(g, sink.length);
  }
  const data = sink.join();
  for (let j = 0, from = 0; j < fresh.length; j += 2) {
    ds[fresh[j]] = data.slice(from, fresh[j + 1]);
    from = fresh[j + 1];
  }
  const entry = { basis, countries, territoryOf: territoryOf.slice(), base: b, ds };
  if (looseEdges) console.warn(`geodata: ${looseEdges} outline edges without a partner were left out`);
  drawnCache.unshift(entry);
  drawnCache.length = Math.min(drawnCache.length, DRAWN_CACHE_SIZE);
  return entry;
}

function sameMembers(a, ga, b, gb) {
  const from = a.memberStart[ga], n = a.memberStart[ga + 1] - from;
  const start = b.memberStart[gb];
  if (b.memberStart[gb + 1] - start !== n) return false;
  for (let j = 0; j < n; j++) if (a.members[from + j] !== b.members[start + j]) return false;
  return true;
}

function sameTerritories(t) {
  for (let i = 0; i < t.length; i++) if (t[i] !== territoryOf[i]) return false;
  return true;
}

// Unit key -> its path element, and the path data each element was given:
// a new drawing touches only the elements whose unit or outline changed.
let pathByKey = new Map();
const pathData = new WeakMap();

function setPathData(p, d) {
  if (pathData.get(p) === d) return;
  p.setAttribute("d", d);
  pathData.set(p, d);
}

let drawn = null; // the entry of baseMapWithPaths drawn now

function drawBaseMap() {
  mark("basemap");
  drawn = baseMapWithPaths($("selBasis").value, countriesOn());
  base = drawn.base;
  const ds = unitPathData();
  mark("outlined");
  // Elements are kept by unit key; the elements of units that are gone take
  // the new units (a new `d` on an element costs less than a new element
  // with its layout object), and only the surplus is created or removed.
  const old = pathByKey;
  pathByKey = new Map();
  paths = new Array(base.count);
  for (let g = 0; g < base.count; g++) {
    const p = old.get(base.keys[g]);
    if (p) {
      old.delete(base.keys[g]);
      paths[g] = p;
    }
  }
  const spare = [...old.values()];
  const fragment = document.createDocumentFragment();
  for (let g = 0; g < base.count; g++) {
    let p = paths[g];
    if (!p) {
      p = spare.pop();
      if (!p) {
        p = document.createElementNS(SVG_NS, "path");
        fragment.appendChild(p);
      }
      p.setAttribute("data-k", base.keys[g]);
      paths[g] = p;
    }
    if (p.hasAttribute("class")) p.removeAttribute("class");
    setPathData(p, ds[g]);
    paintFill(p, base.keys[g]);
    pathByKey.set(base.keys[g], p);
  }
  for (const p of spare) p.remove();
  unitsG.appendChild(fragment);
  drawTerritories();
  setFillTests();
  mark("drawn");

  // Units that are still on the map stay selected.
  const kept = new Set();
  for (const key of selection) if (isDrawn(key)) kept.add(key);
  selection = kept;
  for (const key of selection) pathOf(key).classList.add("sel");

  view.setFullBox(drawnBox());
  if ($("lyBLBorder").checked) drawStateBorders();
  renderSelectionCount();
  renderBasisInfo();
  emit("drawn");
}

function paintFill(p, key) {
  const colour = fillOf(key);
  if (colour) {
    if (p.getAttribute("fill") !== colour) p.setAttribute("fill", colour);
  } else if (p.hasAttribute("fill")) p.removeAttribute("fill");
}

/** Paints the fills anew: of the given unit keys, or of every drawn path. */
function repaintFills(keys = null) {
  if (keys) {
    for (const key of keys) if (isDrawn(key)) paintFill(pathOf(key), key);
    return;
  }
  for (let g = 0; g < base.count; g++) paintFill(paths[g], base.keys[g]);
  for (const [key, s] of shown) paintFill(s.path, key);
}

function drawTerritories() {
  const old = shown;
  shown = new Map();
  const els = [];
  for (const s of territoryShapes.shapes(state.gebiete, countriesOn())) {
    const key = territoryKey(s.territory.id);
    // An unchanged outline keeps its element (the shapes keep their path
    // data while a territory's postal codes stay the same).
    let p = old.get(key)?.path;
    if (!p) {
      p = document.createElementNS(SVG_NS, "path");
      p.setAttribute("data-k", key);
    } else if (p.hasAttribute("class")) p.removeAttribute("class");
    setPathData(p, territoryPathData(s));
    els.push(p);
    shown.set(key, { territory: s.territory, members: s.members, path: p, bbox: s.bbox, d: s.d });
  }
  for (const [key, s] of shown) paintFill(s.path, key);
  // Only a change of the list's order or length moves elements.
  const same = els.length === terrG.childElementCount && els.every((p, i) => terrG.children[i] === p);
  if (!same) terrG.replaceChildren(...els);
}

// ---- detail that fits the zoom (detail-levels.js) ------------------------------
const detail = createDetailSwitch({ view, apply: applyDetail });
const unitPathData = () => (detail.level === FINEST ? drawn.ds : outlines.basePaths(base, detail.level));
const territoryPathData = (s) => (detail.level === FINEST ? s.d : outlines.shapePath(s.members, detail.level));

const storedHits = createStoredHits({ geo, territoryOf, base: () => base, territories: () => shown, countriesOn });

// While a level is drawn the paths' own fill test (the lasso's) answers
// from the stored rings.
function setFillTests() {
  const test = (p) => {
    if (detail.level !== FINEST) p.isPointInFill = storedHits.fillTest;
    else if (Object.hasOwn(p, "isPointInFill")) delete p.isPointInFill;
  };
  for (let g = 0; g < base.count; g++) test(paths[g]);
  for (const s of shown.values()) test(s.path);
}

function applyDetail() {
  const ds = unitPathData();
  for (let g = 0; g < base.count; g++) setPathData(paths[g], ds[g]);
  for (const s of shown.values()) setPathData(s.path, territoryPathData(s));
  setFillTests();
}

function drawnBox() {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (let g = 0; g < base.count; g++) {
    x0 = Math.min(x0, base.bbox[4 * g]);
    y0 = Math.min(y0, base.bbox[4 * g + 1]);
    x1 = Math.max(x1, base.bbox[4 * g + 2]);
    y1 = Math.max(y1, base.bbox[4 * g + 3]);
  }
  for (const { bbox } of shown.values()) {
    x0 = Math.min(x0, bbox[0]);
    y0 = Math.min(y0, bbox[1]);
    x1 = Math.max(x1, bbox[2]);
    y1 = Math.max(y1, bbox[3]);
  }
  return x0 <= x1 ? [x0, y0, x1, y1] : [0, 0, raw.W, raw.H];
}

const borderCache = new Map();
function drawStateBorders() {
  const on = countriesOn();
  const id = COUNTRIES.filter((c) => on[c]).join("");
  let markup = borderCache.get(id);
  if (markup === undefined) {
    const states = buildBaseMap(geo, "bl", on, null);
    const sink = createPathSink();
    sink.push('<path d="');
    for (let g = 0; g < states.count; g++) {
      dissolver.dissolve(states.members, states.memberStart[g], states.memberStart[g + 1], (ids, s, e) =>
        sink.ringVertices(ids, s, e, edgeIndex.vx, edgeIndex.vy),
      );
    }
    sink.push('"/>');
    markup = sink.join();
    borderCache.set(id, markup);
  }
  borderG.innerHTML = markup;
}

// Unit borders keep their width on the screen. Thousands of paths with a
// non-scaling stroke cost far more to style and paint than one inherited
// width in map units, so the group carries lineW (screen pixels) times the
// view's map units per pixel, written only when the zoom changes.
let lineWidthPx = 0.8;
let unitStrokeWidth = "";
// While the gesture picture stands in, the width waits for the paths to come
// back: written then, it would restyle every path that is out of painting.
let unitStrokeHeld = false;
function scaleUnitStroke(unitsPerPx) {
  if (unitStrokeHeld) return;
  const text = String(Math.round(lineWidthPx * unitsPerPx * 1000) / 1000);
  if (text === unitStrokeWidth) return;
  unitStrokeWidth = text;
  unitsG.setAttribute("stroke-width", text);
  terrG.setAttribute("stroke-width", text);
}

function applyLineSettings() {
  const w = Number($("lineW").value);
  $("lineWv").textContent = String(w);
  for (const g of [unitsG, terrG]) {
    g.setAttribute("stroke", $("lineC").value);
    g.setAttribute("stroke-opacity", $("lineO").value);
  }
  lineWidthPx = w;
  scaleUnitStroke(view.scale);
}

// ---- status fields and hints ---------------------------------------------------
function setField(el, label, ...values) {
  el.textContent = label;
  values.forEach((v, i) => {
    if (i) el.append(" · ");
    const b = document.createElement("b");
    b.textContent = v;
    el.append(b);
  });
}

function basisLabel() {
  const sel = $("selBasis");
  return sel.options[sel.selectedIndex]?.text ?? sel.value;
}

function renderBasisInfo() {
  let plz = 0;
  for (let g = 0; g < base.count; g++) plz += base.memberStart[g + 1] - base.memberStart[g];
  $("basisInfo").textContent = `${fmtInt.format(base.count)} Flächen aus ${fmtInt.format(plz)} PLZ-Gebieten`;
  setField($("stBasis"), "Basis: ", basisLabel(), `${fmtInt.format(base.count)} Flächen`);
  $("tbInfo").textContent = `${fmtInt.format(geo.keys.length)} PLZ-Gebiete · D-A-CH`;
}

function renderSelectionCount() {
  $("selCount").textContent = String(selection.size);
  const stats = selectionStats();
  const figure = stats.population ? ` · ${stats.partial ? "DE-Einw." : "Einw."} ${fmtInt.format(stats.population)}` : "";
  setField($("stSel"), "Auswahl: ", String(selection.size) + figure);
}

// ---- selection ------------------------------------------------------------------
const isDrawn = (key) => base.groupOf.has(key) || shown.has(key);
const pathOf = (key) => shown.get(key)?.path ?? paths[base.groupOf.get(key)];
const drawnKeys = () => [...base.keys, ...shown.keys()];

function setSelection(next) {
  for (const key of selection) if (!next.has(key)) pathOf(key).classList.remove("sel");
  for (const key of next) if (!selection.has(key)) pathOf(key).classList.add("sel");
  selection = next;
  renderSelectionCount();
  emit("selection");
  G.saveSoon();
}

/** Postal keys of the selected units and territories. */
function selectedPlzs() {
  const out = [];
  for (const key of selection) {
    const s = shown.get(key);
    if (s) out.push(...s.territory.plzs);
    else out.push(...base.plzLists[base.groupOf.get(key)]);
  }
  return out;
}

function selectKeys(keys, mode = "replace") {
  setSelection(nextSelection(selection, Array.from(keys ?? []), mode, isDrawn));
}

function selectionStats() {
  let population = 0;
  let partial = false;
  for (const key of selection) {
    const s = shown.get(key);
    if (s) {
      const t = plzStats(s.territory.plzs, lookup);
      population += t.population;
      partial ||= t.partial;
      continue;
    }
    const g = base.groupOf.get(key);
    population += base.pop[g];
    // A unit holds postal codes of one country: its first one tells.
    if (geo.country[base.members[base.memberStart[g]]] !== 0) partial = true;
  }
  return { population, partial };
}

/** Keys of the drawn units holding a postal-code unit for which test(i) holds. */
function unitsWhere(test) {
  const out = new Set();
  for (let i = 0; i < geo.keys.length; i++) {
    const g = base.plzGroup[i];
    if (g >= 0) {
      if (test(i)) out.add(base.keys[g]);
    } else if (territoryOf[i] >= 0) {
      const key = territoryKey(territoryOf[i]);
      if (shown.has(key) && test(i)) out.add(key);
    }
  }
  return out;
}

function fillSelectOptions() {
  const bl = $("selByBL");
  const usedBl = new Map();
  for (let i = 0; i < geo.keys.length; i++) usedBl.set(geo.bl[i], geo.keys[i][0]);
  const collator = new Intl.Collator("de");
  // Germany's states first, then Austria's, then the cantons; by name within.
  const blItems = [...usedBl].map(([idx, c]) => ({ value: String(idx), rank: COUNTRIES.indexOf(c), name: String(raw.bl[idx]), tag: COUNTRY_TAG[c] }));
  blItems.sort((a, b) => a.rank - b.rank || collator.compare(a.name, b.name));
  for (const it of blItems) bl.add(new Option(it.name + it.tag, it.value));

  const lkSeen = new Map();
  for (let i = 0; i < geo.keys.length; i++) {
    const c = geo.keys[i][0];
    const value = c + ":" + geo.lk[i];
    if (!lkSeen.has(value)) lkSeen.set(value, String(raw.lk[geo.lk[i]]) + COUNTRY_TAG[c]);
  }
  const lkItems = [...lkSeen].map(([value, text]) => ({ value, text }));
  lkItems.sort((a, b) => collator.compare(a.text, b.text));
  const lk = $("selByLK");
  for (const it of lkItems) lk.add(new Option(it.text, it.value));
}

function addByState() {
  const v = $("selByBL").value;
  if (v === "") return;
  const idx = Number(v);
  selectKeys(unitsWhere((i) => geo.bl[i] === idx), "add");
}

function addByDistrict() {
  const v = $("selByLK").value;
  if (v === "") return;
  const [c, idx] = [v[0], Number(v.slice(2))];
  selectKeys(unitsWhere((i) => geo.lk[i] === idx && geo.keys[i][0] === c), "add");
}

function addByPlzRanges() {
  const parsed = parsePlzRanges($("selByPLZ").value);
  if (!parsed.ok) {
    G.k(parsed.error, true);
    return;
  }
  const keys = unitsWhere((i) => plzInRanges(geo.keys[i], parsed.items));
  if (!keys.size) G.k("Keine gezeigte Fläche liegt in diesen PLZ-Bereichen.");
  selectKeys(keys, "add");
}

// ---- view ---------------------------------------------------------------------------
function onViewChange(v) {
  const box = v.box;
  const [, lat] = unproject(box.x + box.w / 2, box.y + box.h / 2);
  const s = scaleFor(v.scale, lat);
  $("scaleTxt").textContent = s.text;
  $("scaleBar").style.width = `${Math.round(s.px)}px`;
  // Borders and city names keep their size on the screen; the unit paths
  // keep their data until the view settles (detail-levels.js).
  scaleUnitStroke(v.scale);
  detail.viewChanged();
  layers.scaleCities(v.scale);
  emit("view", v);
  // The view is part of the working state.
  G.saveSoon?.();
}

function boxOfPlz(keys) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const key of keys) {
    const i = geo.index.get(key);
    if (i === undefined) continue;
    x0 = Math.min(x0, geo.bbox[4 * i]);
    y0 = Math.min(y0, geo.bbox[4 * i + 1]);
    x1 = Math.max(x1, geo.bbox[4 * i + 2]);
    y1 = Math.max(y1, geo.bbox[4 * i + 3]);
  }
  return x0 <= x1 ? [x0, y0, x1, y1] : null;
}

function zoomToPlz(keys) {
  const box = boxOfPlz(Array.from(keys ?? []));
  if (box) view.fitBox(box, 0.15, 2500);
}

function zoomToSelection() {
  const keys = selectedPlzs();
  if (!keys.length) {
    G.k("Nichts ausgewählt.");
    return;
  }
  zoomToPlz(keys);
}

// ---- tools ----------------------------------------------------------------------------
const TOOL_BUTTON = { pan: "btnToolPan", select: "btnToolSelect", rect: "btnToolRect", standort: "btnSoKlick" };
const TOOL_CLASS = { select: "tool-select", rect: "tool-rect", standort: "tool-standort" };

function setTool(name) {
  if (!(name in TOOL_BUTTON)) return;
  if (name === "standort" && tool !== "standort") toolBeforePlacement = tool;
  const changed = tool !== name;
  tool = name;
  if (changed) G.saveSoon();
  for (const [t, id] of Object.entries(TOOL_BUTTON)) $(id).classList.toggle("active", t === name);
  for (const [t, cls] of Object.entries(TOOL_CLASS)) svg.classList.toggle(cls, t === name);
}

function fitView() {
  view.fit();
}

// ---- pointer gestures on the map -----------------------------------------------------
const tooltip = $("tooltip");
const selRect = $("selRect");

const gestureRaster = createGestureRaster(svg, {
  view,
  groups: () => [unitsG, terrG, layerGroups.aqua, layerGroups.rivers, layerGroups.roadsS, layerGroups.roadsP, borderG],
  pathsInView,
  standing(on) {
    unitStrokeHeld = on;
    if (!on) scaleUnitStroke(view.scale);
  },
});
onEngine("view", () => gestureRaster.viewChanged());

/** Unit and territory paths whose box meets the map box, and the lines of the layers shown. */
function pathsInView({ x, y, w, h }) {
  let n = 0;
  const inBox = (b, i) => b[i] <= x + w && b[i + 2] >= x && b[i + 1] <= y + h && b[i + 3] >= y;
  for (let g = 0; g < base.count; g++) if (inBox(base.bbox, 4 * g)) n++;
  for (const { bbox } of shown.values()) if (inBox(bbox, 0)) n++;
  for (const name of ["aqua", "rivers", "roadsS", "roadsP"]) if (layerGroups[name].style.display !== "none") n += raw[name].length;
  return n;
}

bindMapGestures(svg, {
  view,
  gesture: gestureRaster,
  tool: () => tool,
  click(key, e, path) {
    if (!unitsG.contains(path) && !terrG.contains(path)) return;
    // A simplified path may stray a fraction of a pixel from the unit.
    if (detail.level !== FINEST) key = storedHits.keyAt(key, ...view.toMap(...mapPoint(e)));
    if (key === null) return;
    if (e.altKey) selectKeys([key], "remove");
    else if (e.shiftKey) selectKeys([key], "add");
    else selectKeys([key], selection.has(key) ? "remove" : "add");
  },
  place: (x, y) => emit("place", view.toMap(x, y)),
  rectangle: (x0, y0, x1, y1, remove) => selectInRect(x0, y0, x1, y1, remove ? "remove" : "add"),
  rubberBand: (x0, y0, x1, y1) => (x0 === null ? (selRect.hidden = true) : showRect(x0, y0, x1, y1)),
  hover,
  leave: () => (tooltip.hidden = true),
});
// Through the global, which the deliverable's viewer replaces.
openUnitOnDoubleClick(svg, { isUnit: (p) => unitsG.contains(p) || terrG.contains(p), tool: () => tool, open: (key) => G.openUnitDialog(key) });

function showRect(x0, y0, x1, y1) {
  const wrap = $("mapwrap").getBoundingClientRect();
  const m = svg.getBoundingClientRect();
  selRect.hidden = false;
  selRect.style.left = `${m.left - wrap.left + Math.min(x0, x1)}px`;
  selRect.style.top = `${m.top - wrap.top + Math.min(y0, y1)}px`;
  selRect.style.width = `${Math.abs(x1 - x0)}px`;
  selRect.style.height = `${Math.abs(y1 - y0)}px`;
}

// A unit lies in the rectangle when the label point of one of its
// postal-code areas does.
function selectInRect(x0, y0, x1, y1, mode) {
  const [ax, ay] = view.toMap(Math.min(x0, x1), Math.min(y0, y1));
  const [bx, by] = view.toMap(Math.max(x0, x1), Math.max(y0, y1));
  const keys = unitsWhere((i) => geo.labelX[i] >= ax && geo.labelX[i] <= bx && geo.labelY[i] >= ay && geo.labelY[i] <= by);
  selectKeys(keys, mode);
}

/** Element pixels of a pointer event. */
function mapPoint(e) {
  const r = svg.getBoundingClientRect();
  return [e.clientX - r.left, e.clientY - r.top];
}

function hover(e) {
  const [mx, my] = view.toMap(...mapPoint(e));
  const [lon, lat] = unproject(mx, my);
  $("stPos").textContent = `${lat.toFixed(4)}° N, ${lon.toFixed(4)}° O`;
  const path = e.target.closest?.("path[data-k]");
  const key = path?.getAttribute("data-k");
  const g = path && unitsG.contains(path) ? base.groupOf.get(key) : undefined;
  const terr = path && terrG.contains(path) ? shown.get(key) : undefined;
  if (g === undefined && !terr) {
    tooltip.hidden = true;
    return;
  }
  let name, parts;
  if (terr) {
    const st = plzStats(terr.territory.plzs, lookup);
    let area = 0;
    for (const i of terr.members) area += geo.area[i];
    name = terr.territory.name;
    parts = [sizeText(terr.territory.plzs.length)];
    if (st.population) parts.push(`${st.partial ? "DE-Einw." : "Einw."} ${fmtInt.format(st.population)}`);
    parts.push(`${fmtArea.format(area)} km²`);
  } else {
    const n = base.memberStart[g + 1] - base.memberStart[g];
    const german = geo.country[base.members[base.memberStart[g]]] === 0;
    parts = [`${fmtInt.format(n)} PLZ`];
    if (german) parts.push(`Einw. ${fmtInt.format(base.pop[g])}`);
    parts.push(`${fmtArea.format(base.area[g])} km²`);
    name = base.names[g];
  }
  tooltip.replaceChildren();
  const head = document.createElement("b");
  head.textContent = name || "–";
  const line = document.createElement("div");
  line.className = "tt2";
  line.textContent = parts.join(" · ");
  tooltip.append(head, line);
  tooltip.hidden = false;
  const wrap = $("mapwrap").getBoundingClientRect();
  tooltip.style.left = `${Math.min(e.clientX - wrap.left + 14, wrap.width - 200)}px`;
  tooltip.style.top = `${e.clientY - wrap.top + 14}px`;
}

// ---- notice line -------------------------------------------------------------------------------
let toastTimer = 0;
function k(message, isError = false) {
  const t = $("toast");
  t.textContent = String(message);
  t.classList.toggle("err", !!isError);
  t.classList.add("show");
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => t.classList.remove("show"), isError ? 6000 : 3500);
}

// ---- controls -----------------------------------------------------------------------------------
function on(id, type, fn) {
  $(id).addEventListener(type, fn);
}

for (const id of ["selBasis", "ccD", "ccA", "ccC"]) on(id, "change", drawBaseMap);
on("selBg", "change", () => svg.setAttribute("data-bg", $("selBg").value));
for (const id of ["lineW", "lineC", "lineO"]) {
  on(id, "input", applyLineSettings);
  on(id, "change", applyLineSettings);
}
for (const name of ["aqua", "rivers", "roadsP", "roadsS"]) {
  const id = "ly" + name[0].toUpperCase() + name.slice(1);
  on(id, "change", () => layers.show(name, $(id).checked));
}
const applyCities = () => {
  $("lyCityNv").textContent = $("lyCityN").value;
  layers.showCities($("lyCities").checked, Number($("lyCityN").value));
  layers.scaleCities(view.scale);
};
on("lyCities", "change", applyCities);
on("lyCityN", "input", applyCities);
on("lyCityN", "change", applyCities);
const applyRoadWidth = () => layers.setRoadWidth(Number($("lyRoadW").value));
on("lyRoadW", "input", applyRoadWidth);
on("lyRoadW", "change", applyRoadWidth);
on("lyBLBorder", "change", () => {
  const show = $("lyBLBorder").checked;
  if (show) drawStateBorders();
  borderG.style.display = show ? "" : "none";
});

on("btnToolPan", "click", () => G.setTool("pan"));
on("btnToolSelect", "click", () => G.setTool("select"));
on("btnToolRect", "click", () => G.setTool("rect"));
on("btnSoKlick", "click", () => G.setTool(tool === "standort" ? toolBeforePlacement : "standort"));

on("btnSelAll", "click", () => selectKeys(drawnKeys(), "replace"));
on("btnSelNone", "click", () => selectKeys([], "replace"));
on("btnSelInv", "click", () => setSelection(invertedSelection(selection, drawnKeys())));
on("btnSelBL", "click", addByState);
on("btnSelLK", "click", addByDistrict);
on("btnSelPLZ", "click", addByPlzRanges);
on("selByPLZ", "keydown", (e) => {
  if (e.key === "Enter") addByPlzRanges();
});

on("zin", "click", () => (gestureRaster.step(), view.zoomAt(1.6)));
on("zout", "click", () => (gestureRaster.step(), view.zoomAt(1 / 1.6)));
on("tbFit", "click", () => G.fitView());
on("tbZoomSel", "click", zoomToSelection);
window.addEventListener("resize", () => view.resize());

document.addEventListener("click", (e) => {
  const closer = e.target.closest?.("[data-close]");
  if (closer) $(closer.getAttribute("data-close"))?.close();
});

// ---- map settings: controls <-> map state ------------------------------------------------------
const LAYER_IDS = { aqua: "lyAqua", rivers: "lyRivers", roadsP: "lyRoadsP", roadsS: "lyRoadsS", cities: "lyCities", landesgrenzen: "lyBLBorder" };

function settingsFromControls() {
  const num = (id) => Number($(id).value);
  const ebenen = { ...state.ebenen, staedte: num("lyCityN"), strassenBreite: num("lyRoadW") };
  for (const [member, id] of Object.entries(LAYER_IDS)) ebenen[member] = $(id).checked;
  state = {
    ...state,
    basis: $("selBasis").value,
    laender: { D: $("ccD").checked, A: $("ccA").checked, C: $("ccC").checked },
    linien: { breite: num("lineW"), farbe: $("lineC").value, deckkraft: num("lineO") },
    hintergrund: $("selBg").value,
    ebenen,
  };
  G.saveSoon();
}

for (const id of ["selBasis", "ccD", "ccA", "ccC", "selBg", "lineC", ...Object.values(LAYER_IDS)]) on(id, "change", settingsFromControls);
for (const id of ["lineW", "lineO", "lyCityN", "lyRoadW"]) {
  on(id, "input", settingsFromControls);
  on(id, "change", settingsFromControls);
}

/** Puts the settings of a map state into the controls and shows them (no base map yet). */
function controlsFromState(st) {
  $("selBasis").value = st.basis;
  $("ccD").checked = st.laender.D;
  $("ccA").checked = st.laender.A;
  $("ccC").checked = st.laender.C;
  $("lineW").value = String(st.linien.breite);
  $("lineC").value = st.linien.farbe;
  $("lineO").value = String(st.linien.deckkraft);
  $("selBg").value = st.hintergrund;
  for (const [member, id] of Object.entries(LAYER_IDS)) $(id).checked = st.ebenen[member];
  $("lyCityN").value = String(st.ebenen.staedte);
  $("lyRoadW").value = String(st.ebenen.strassenBreite);

  svg.setAttribute("data-bg", st.hintergrund);
  applyLineSettings();
  for (const name of ["aqua", "rivers", "roadsP", "roadsS"]) layers.show(name, st.ebenen[name]);
  applyCities();
  applyRoadWidth();
  borderG.style.display = st.ebenen.landesgrenzen ? "" : "none";
}

// ---- working state --------------------------------------------------------------------------------
function rebuildTerritoryOf() {
  territoryOf.fill(-1);
  for (const t of state.gebiete) {
    for (const key of t.plzs) {
      const i = geo.index.get(key);
      if (i !== undefined) territoryOf[i] = t.id;
    }
  }
}

/** Replaces the whole map state (already checked) and the selection, and renders all of it. */
function applyWhole(st, keys) {
  controlsFromState(st);
  changeTerritories(st, keys, true);
}

/** A change of the territories: the base map loses or regains their postal codes. */
function changeTerritories(next, keys = selection, whole = false) {
  state = next;
  rebuildTerritoryOf();
  selection = new Set(keys);
  drawBaseMap();
  emit("state", { whole });
  G.saveSoon();
}

/**
 * The one way for the feature modules to change the map state: `next`
 * replaces it, then the map renders what the change touches.
 *   territories: the territories changed (the map is drawn anew);
 *   selection: with territories, the unit keys selected afterwards (else the
 *   units still drawn stay selected);
 *   repaint: true (every fill) or an array of unit keys whose fill changed.
 */
function commit(next, { territories = false, selection: keys = selection, repaint = null } = {}) {
  if (territories) {
    changeTerritories(next, keys);
    return;
  }
  state = next;
  if (repaint) repaintFills(repaint === true ? null : repaint);
  emit("state", { whole: false });
  G.saveSoon();
}

// ---- Neustart -----------------------------------------------------------------------------------
on("btnNeustart", "click", guarded(async () => {
  if (!(await confirm("Neustart: alle Gebiete, Werte, Standorte und Einstellungen zurücksetzen?"))) return;
  applyWhole(defaultState(), []);
  G.setTool("pan");
  G.fitView();
  // The page's later scripts set their fresh start up again (the studio's paper).
  window.dispatchEvent(new Event("zelvo-fresh-start"));
  // The default state needs no entry: the next change writes one again.
  autosave.clear();
  G.k("Alles zurückgesetzt.");
}));

// ---- unit dialog ------------------------------------------------------------------------------------
const unitDialog = createUnitDialog({
  describe(key) {
    const tid = territoryIdOfKey(key);
    if (tid !== null) {
      const t = state.gebiete.find((x) => x.id === tid);
      if (!t) return null;
      const d = territoryData(state, t);
      const st = plzStats(t.plzs, lookup);
      const pop = st.population ? ` · ${st.partial ? "DE-Einw." : "Einw."} ${fmtInt.format(st.population)}` : "";
      return {
        title: "Gebiet bearbeiten", name: t.name, nameEditable: true, wert: d.wert, beschreibung: d.beschreibung,
        farbe: t.farbe, neutralAllowed: false, info: sizeText(t.plzs.length) + pop,
      };
    }
    const g = base.groupOf.get(key);
    if (g === undefined) return null;
    const d = unitData(state, key, base.plzLists[g]);
    const n = base.memberStart[g + 1] - base.memberStart[g];
    return {
      title: "Fläche bearbeiten", name: base.names[g], nameEditable: false, wert: d.wert, beschreibung: d.beschreibung,
      farbe: d.farbe, neutralAllowed: true, info: `${fmtInt.format(n)} PLZ · Einw. ${fmtInt.format(base.pop[g])}`,
    };
  },
  apply(key, fields) {
    let next = setData(state, key, { wert: fields.wert, beschreibung: fields.beschreibung, farbe: fields.farbe });
    const tid = territoryIdOfKey(key);
    if (tid !== null) {
      next = updateTerritory(next, tid, { name: fields.name });
      changeTerritories(next);
    } else {
      commit(next, { repaint: [key] });
    }
  },
  report: (m, e) => G.k(m, e),
});

// ---- autosave ---------------------------------------------------------------------------------------------
function storage() {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

const autosave = createAutosaveStore({
  storage,
  key: AUTOSAVE_KEY,
  text: () => autosaveText(state, selection, tool, view.box),
  report: (m) => G.k(m, true),
});

// After a start without usable saved work, moving the view or switching the tool
// alone writes no entry: the next start would announce a restored working
// state that the user never made. The first change of the map state or the
// selection does.
let freshStart = null; // the snapshot text of such a start, until the first change

function saveSoon() {
  if (starting || viewerBuild) return;
  if (freshStart !== null) {
    if (snapshotJson(state, selection) === freshStart) return;
    freshStart = null;
  }
  autosave.saveSoon();
}
window.addEventListener("pagehide", () => autosave.flush());
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") autosave.flush();
});

let restoredAtStart = false;

/** Takes the working state of the autosave entry at start; reports an entry it cannot use. */
function restoreAtStart() {
  if (viewerBuild) return;
  const s = storage();
  let text = null;
  try {
    text = s?.getItem(AUTOSAVE_KEY) ?? null;
  } catch {
    text = null;
  }
  if (!text) return;
  let r;
  try {
    r = readAutosave(text, lookup);
  } catch (e) {
    r = { ok: false, error: e?.message || String(e) };
  }
  if (r.ok) {
    restoredAtStart = true;
    applyWhole(r.state, r.selection);
    G.setTool(r.tool);
    if (r.view) view.fitBox([r.view.x, r.view.y, r.view.x + r.view.w, r.view.y + r.view.h], 0, 0, true);
    else G.fitView();
    // What had to be dropped to restore it is said in the same notice.
    G.k([RESTORE_NOTICE, ...r.warnings].join(" "));
    return;
  }
  const kept = keepAside(s, AUTOSAVE_KEY, text);
  if (kept) {
    G.k(`${r.error} Er wurde unter „${kept}“ aufbewahrt; es geht mit einem neuen Arbeitsstand weiter.`, true);
  } else {
    // It could not be copied: it stays where it is, and nothing overwrites it.
    autosave.block();
    G.k(`${r.error} Er bleibt unverändert gespeichert; automatisches Sichern ist bis zum nächsten Start aus.`, true);
  }
}

// ---- globals and bridge ---------------------------------------------------------------------------
G.k = k;
G.setTool = setTool;
G.fitView = fitView;
G.saveSoon = saveSoon;
G.openUnitDialog = (key) => unitDialog.open(key);
G.applyState = (s) => {
  // Checked whole first: a state that cannot be applied changes nothing.
  const st = validateState(s, lookup);
  applyWhole(st, selection);
};

G.zelvoStudioBridge = {
  capture() {
    return captureSnapshot(state, selection);
  },
  restore(snapshot) {
    const r = restoreSnapshot(snapshot, lookup);
    applyWhole(r.state, r.selection);
  },
  groupStats(index) {
    return groupStats(state, index, lookup);
  },
  selectKeys,
  removeSelection(key) {
    selectKeys([key], "remove");
  },
  selectionStats,
  selectedNames() {
    const groups = [];
    const territories = [];
    for (const key of selection) {
      if (shown.has(key)) territories.push(shown.get(key).territory.name);
      else groups.push(base.groupOf.get(key));
    }
    groups.sort((a, b) => a - b);
    return [...groups.map((g) => base.names[g]), ...territories];
  },
  units() {
    return base.units.slice();
  },
  unitPlzs(key) {
    const t = shown.get(key);
    if (t) return t.territory.plzs.slice();
    const g = base.groupOf.get(key);
    return g === undefined ? [] : base.plzLists[g].slice();
  },
  unitsForPlz(plzs) {
    const out = new Set();
    for (const p of plzs ?? []) {
      const i = geo.index.get(p);
      if (i === undefined) continue;
      const g = base.plzGroup[i];
      if (g >= 0) out.add(base.keys[g]);
      else if (territoryOf[i] >= 0 && shown.has(territoryKey(territoryOf[i]))) out.add(territoryKey(territoryOf[i]));
    }
    return [...out];
  },
  zoomToPlz,
};

// ---- the feature modules -------------------------------------------------------------------------------
// They get this one object: they read the state and the drawn map through
// it, render from the state (never from other modules' controls), and
// change the state only through commit.
const engine = {
  geo, raw, lookup, svg, view,
  groups: { units: unitsG, territories: terrG, circles: circlesG, labels: labelsG, sites: sitesG },
  get state() {
    return state;
  },
  get selection() {
    return selection;
  },
  get base() {
    return base;
  },
  get tool() {
    return tool;
  },
  /** "G:<id>" -> {territory, members, path, bbox} of the drawn territory shapes. */
  territories: () => shown,
  pathOf, isDrawn, drawnKeys, selectedPlzs, selectKeys, zoomToPlz,
  /** The postal keys of a drawn unit or territory (the list itself: do not change it). */
  unitPlzs: (key) => shown.get(key)?.territory.plzs ?? base.plzLists[base.groupOf.get(key)] ?? [],
  zoomToBox: (box) => view.fitBox(box, 0.15, 2500),
  commit,
  /** Puts back the tool that was on before the placement tool was armed. */
  endPlacement: () => G.setTool(toolBeforePlacement),
  /** Replaces the whole map state (checked already) and the selection. */
  replaceWhole: (st, keys = selection) => applyWhole(st, keys),
  /** Runs fn with the stored geometry drawn (the paths may be simplified otherwise). */
  atFinestDetail: (fn) => detail.atFinest(fn),
  setFill(fn) {
    fillOf = fn;
    repaintFills();
  },
  repaint: repaintFills,
  on: onEngine,
};
// ---- start --------------------------------------------------------------------------------------------
// The first base map is drawn before the feature modules are installed, so
// that nothing of theirs stands between the geodata and the map; they then
// get the start's events in the order a later change sends them.
fillSelectOptions();
// The controls follow the state, also where the browser brought back
// form values of an earlier visit.
controlsFromState(state);
drawBaseMap();
G.setTool("pan");
G.fitView();
mark("first-map");
installTerritoryPanel(engine);
installColourModes(engine);
installLabels(engine);
installSites(engine);
installTableView(engine);
installImportPanel(engine);
installExportPanel(engine);
installSearchField(engine);
mark("installed");
emit("drawn");
emit("state", { whole: true });
emit("view", view);
restoreAtStart();
// The page's later scripts set up their parts before the document is
// loaded (the studio's fresh start puts the map on paper): that too is the
// start, not a change of the user's work.
function endStart() {
  starting = false;
  if (!restoredAtStart) freshStart = snapshotJson(state, selection);
}
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", endStart, { once: true });
else endStart();
mark("ready");
