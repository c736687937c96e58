// The base map on the screen: the path elements of the units and of the
// territory shapes, their path data at the detail the zoom wants, their
// fills and their border width. Everything else reads the drawn map
// through it.
//
// A drawing places shapes, not colours: the fills are painted by whoever
// follows the drawing (the colour modes paint the whole map after every
// drawing), so that each fill is worked out once from the finished map.
import { SVG_NS } from "../../common/dom.js";
import { createDetailSwitch, FINEST } from "./detail-levels.js";
import { createStoredHits } from "../geometry/stored-hits.js";
import { territoryKey } from "../state/index.js";
import { createDrawnCache } from "./drawn-cache.js";

const LINE_LAYERS = ["aqua", "rivers", "roadsS", "roadsP"];

/**
 * @param {{geo, raw, groups, view, outlines, territoryShapes,
 *   countriesOn: () => object, mark: (name: string) => void}} parts
 */
export function createRenderer({ geo, raw, groups, view, outlines, territoryShapes, countriesOn, mark }) {
  const { units: unitsG, territories: terrG } = groups;
  // Postal-code unit -> id of its territory, or -1. Territories take their
  // units out of the base map; their merged shape stands in their place.
  const territoryOf = new Int32Array(geo.keys.length).fill(-1);
  const baseMapWithPaths = createDrawnCache({ geo, outlines, mark });
  let drawn = null; // the entry of baseMapWithPaths drawn now
  let base = null; // units of the current base map (basemaps.js)
  let paths = []; // group index -> its path element
  // "G:<id>" -> {territory, members, path, bbox, d} of the territory shapes drawn.
  let shown = new Map();
  // Unit key -> its path element, and the path data each element was given:
  // a new drawing touches only the elements whose unit or outline changed.
  let pathByKey = new Map();
  const pathData = new WeakMap();

  function setPathData(p, d) {
    if (pathData.get(p) === d) return;
    p.setAttribute("d", d);
    pathData.set(p, d);
  }

  // ---- detail that fits the zoom (detail-levels.js) ----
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

  // Writes that only follow the zoom (the border width, the detail level)
  // change nothing a picture of the map shows at its own zoom; the gesture
  // picture is told so (writesFollowingZoom).
  let followZoom = (fn) => fn();

  function applyDetail() {
    followZoom(writeDetail);
  }

  function writeDetail() {
    // Before the first drawing there is nothing to write: the level waits for it.
    if (!base) return;
    const ds = unitPathData();
    for (let g = 0; g < base.count; g++) setPathData(paths[g], ds[g]);
    for (const s of shown.values()) setPathData(s.path, territoryPathData(s));
    setFillTests();
  }

  function drawUnits(basis, on) {
    drawn = baseMapWithPaths(basis, on, territoryOf);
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
      pathByKey.set(base.keys[g], p);
    }
    for (const p of spare) p.remove();
    unitsG.appendChild(fragment);
  }

  function drawTerritories(gebiete, on) {
    const old = shown;
    shown = new Map();
    const els = [];
    for (const s of territoryShapes.shapes(gebiete, on)) {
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
    // Only a change of the list's order or length moves elements.
    const same = els.length === terrG.childElementCount && els.every((p, i) => terrG.children[i] === p);
    if (!same) terrG.replaceChildren(...els);
  }

  const isDrawn = (key) => base.groupOf.has(key) || shown.has(key);
  const pathOf = (key) => shown.get(key)?.path ?? paths[base.groupOf.get(key)];

  function paintPath(p, colour) {
    if (colour) {
      if (p.getAttribute("fill") !== colour) p.setAttribute("fill", colour);
    } else if (p.hasAttribute("fill")) p.removeAttribute("fill");
  }

  // ---- unit borders ----
  // Unit borders keep their width on the screen. Thousands of paths with a
  // non-scaling stroke cost far more to style and paint than one inherited
  // width in map units, so the group carries the width in screen pixels
  // times the view's map units per pixel, written only when the zoom changes.
  let lineWidthPx = 0.8;
  let unitStrokeWidth = "";
  // While the gesture picture stands in, the width waits for the paths to come
  // back: written then, it would restyle every path that is out of painting.
  // A zoom gesture over thousands of paths holds it too: restyling them all
  // costs a zoom step more than its own frame, so the width follows once the
  // gesture has settled, as it does under the picture.
  const strokeHolds = new Set();
  function scaleStroke(unitsPerPx) {
    if (strokeHolds.size) return;
    const text = String(Math.round(lineWidthPx * unitsPerPx * 1000) / 1000);
    if (text === unitStrokeWidth) return;
    unitStrokeWidth = text;
    unitsG.setAttribute("stroke-width", text);
    terrG.setAttribute("stroke-width", text);
  }

  return {
    territoryOf,
    /** Units of the current base map (basemaps.js). */
    get base() {
      return base;
    },
    /** "G:<id>" -> {territory, members, path, bbox} of the drawn territory shapes. */
    get territories() {
      return shown;
    },
    /** The drawing as the selection reads it (state/selection.js). */
    drawing: () => ({ base, shown, territoryOf }),
    /** The territory of every postal-code unit, for the drawings to come. */
    setTerritories(gebiete) {
      territoryOf.fill(-1);
      for (const t of gebiete) {
        for (const key of t.plzs) {
          const i = geo.index.get(key);
          if (i !== undefined) territoryOf[i] = t.id;
        }
      }
    },
    /** Draws base map `basis` of the countries `on` with the territory shapes of `gebiete`. */
    draw(basis, on, gebiete) {
      mark("basemap");
      drawUnits(basis, on);
      drawTerritories(gebiete, on);
      setFillTests();
      mark("drawn");
    },
    /**
     * Paints fill(key) (a colour, or null for the style's neutral fill) into
     * the paths of the given keys, or of every drawn path.
     */
    paint(fill, keys = null) {
      if (keys) {
        for (const key of keys) if (isDrawn(key)) paintPath(pathOf(key), fill(key));
        return;
      }
      for (let g = 0; g < base.count; g++) paintPath(paths[g], fill(base.keys[g]));
      for (const [key, s] of shown) paintPath(s.path, fill(key));
    },
    /** Shows a change of the selection on the paths. */
    marks(previous, next) {
      for (const key of previous) if (!next.has(key)) pathOf(key).classList.remove("sel");
      for (const key of next) if (!previous.has(key)) pathOf(key).classList.add("sel");
    },
    pathOf,
    isDrawn,
    drawnKeys: () => [...base.keys, ...shown.keys()],
    /** Whether `path` is one of the unit or territory paths. */
    holds: (path) => unitsG.contains(path) || terrG.contains(path),
    /** The map box of everything drawn (the whole plane when nothing is). */
    drawnBox() {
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
    },
    /** Unit and territory paths whose box meets the map box, and the lines of the layers shown. */
    pathsInView({ x, y, w, h }) {
      let n = 0;
      const inBox = (b, i) => b[i] <= x + w && b[i + 2] >= x && b[i + 1] <= y + h && b[i + 3] >= y;
      for (let g = 0; g < base.count; g++) if (inBox(base.bbox, 4 * g)) n++;
      for (const { bbox } of shown.values()) if (inBox(bbox, 0)) n++;
      for (const name of LINE_LAYERS) if (groups[name].style.display !== "none") n += raw[name].length;
      return n;
    },
    /** The map box [x0, y0, x1, y1] of a unit or territory path drawn now, or null for any other element. */
    boxOf(p) {
      const key = p.getAttribute("data-k");
      const s = shown.get(key);
      if (s) return s.path === p ? s.bbox : null;
      const g = base?.groupOf.get(key);
      return g !== undefined && paths[g] === p ? base.bbox.subarray(4 * g, 4 * g + 4) : null;
    },
    /** The drawn key at map point (x, y) of a click on `key`: a simplified path may stray a fraction of a pixel. */
    keyAt: (key, x, y) => (detail.level === FINEST ? key : storedHits.keyAt(key, x, y)),
    /** Runs fn with the stored geometry drawn (the paths may be simplified otherwise). */
    atFinestDetail: (fn) => detail.atFinest(fn),
    /** Takes the detail level of the view now (the start, which knows its view before its drawing). */
    settleDetail: () => detail.settleNow(),
    viewChanged(unitsPerPx) {
      followZoom(() => scaleStroke(unitsPerPx));
      detail.viewChanged();
    },
    /** `wrap(fn)` runs the writes that only follow the zoom. */
    writesFollowingZoom(wrap) {
      followZoom = wrap;
    },
    setLineStyle(colour, opacity) {
      for (const g of [unitsG, terrG]) {
        g.setAttribute("stroke", colour);
        g.setAttribute("stroke-opacity", opacity);
      }
    },
    setLineWidth(px) {
      lineWidthPx = px;
      scaleStroke(view.scale);
    },
    /** While something holds it (`on`, for the reason `why`), the border width is not written. */
    holdStroke(on, why = "picture") {
      if (on) strokeHolds.add(why);
      else strokeHolds.delete(why);
      if (!strokeHolds.size) followZoom(() => scaleStroke(view.scale));
    },
  };
}
