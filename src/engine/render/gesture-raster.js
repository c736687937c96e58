// A picture of the map that stands in for its paths while a gesture runs.
// Painting thousands of unit paths takes far longer than a frame, so while
// the map is dragged, wheeled or stepped at a view with many paths, the
// unit, territory and layer groups are taken out of painting and one
// <image> in map coordinates is shown instead; the viewBox moves it like the
// paths. When the gesture ends the paths come back. The picture is made once
// the view has settled, in idle time, and kept while nothing it shows
// changes; a gesture never waits for it (without one ready it paints the
// paths). An edit of a few paths patches the picture where they paint
// (picture-patches.js) instead of making it anew.
import { svgToPng } from "../export/export-png.js";
import { createDragWay } from "./drag-way.js";
import { changedBoxes, colourUnder, drawPatch, groupsIn, MAX_PATCH_SHARE, pathBox, patchRects, rectBox } from "./picture-patches.js";
import { SVG_NS } from "../../common/dom.js";

// Paths in view from which a frame of them costs more than the picture.
export const RASTER_MIN_PATHS = 1000;
// How far the picture reaches beyond the view on each side, in view widths:
// a zoom step out (1.6) still finds it covering the screen.
const MARGIN = 0.35;
const WHOLE_PLANE = { x: -1e9, y: -1e9, w: 2e9, h: 2e9 };
// Quiet time after the last view change before a wheel or step gesture ends.
const SETTLE_MS = 250;
// More patches than this (or changes of more than four times as many
// paths) are drawn as a new picture.
const MAX_PATCHES = 64;
// Pixels of the largest picture a browser draws into a canvas reliably.
const MAX_SIDE = 8192;
const MAX_PIXELS = 24e6;
// Two ways to take the groups out of painting: a transform without an
// inverse changes no style or layout of the paths, so it costs next to
// nothing to set and to lift; hiding them by display tears down and
// rebuilds the layout of every path once (100-200 ms at 13,599 paths) and in
// some browsers makes the frames after it cheaper (drag-way.js). A zoom step
// shows one or two frames, so it takes the transform.
const OUT_OF_PAINT = "scale(0)";

/**
 * @param {SVGSVGElement} svg the map
 * @param {object} o
 *   groups(): the groups the picture shows and replaces, bottom first;
 *   view: the view (view.js);
 *   pathsInView(box): how many paths of those groups lie in the box;
 *   standing(on): optional, told when the picture starts and stops standing
 *   in (before the paths paint again), for work that waits for the paths;
 *   boxOf(el): optional, the map box [x0, y0, x1, y1] of a path the caller
 *   knows, or null (the others are asked for theirs);
 *   zooming(on): optional, told when a wheel or step gesture over many paths
 *   starts and ends, for writes that only follow the zoom and can wait;
 *   className: optional, the class of the picture's <image>;
 *   place(image): optional, puts the picture into the map (default: under
 *   everything else);
 *   apart: optional, what every drag takes out of the document from its
 *   first frame, the groups staying under the transform (SVG text is laid
 *   out anew at each move of the view while it is in the document, hidden
 *   or not, in chromium and WebKitGTK alike): {out, take(quiet),
 *   giveBack(quiet, goOn, done)}; `take` takes it out, `giveBack` puts it
 *   back a part per frame while the picture stands in, asking goOn() each
 *   frame (false once a gesture started) and calling done() at the end;
 *   `quiet(fn)` runs changes the picture does not see.
 */
export function createGestureRaster(svg, {
  groups, view, pathsInView, standing = () => {}, boxOf: knownBox = () => null, zooming = () => {},
  className = "gesture-raster", place = (img) => svg.insertBefore(img, svg.firstChild), apart = null,
}) {
  const image = document.createElementNS(SVG_NS, "image");
  image.setAttribute("class", className);
  image.setAttribute("preserveAspectRatio", "none");
  image.setAttribute("display", "none");
  place(image);

  let picture = null; // {url, box, scale, pixels, fit, img, content, under}
  let content = 0; // bumped on every change of what the picture would show
  let making = 0; // content generation of the picture under way, or 0
  let active = false; // a gesture runs
  let swapped = false; // the picture stands in for the paths
  let givingBack = false; // what a drag took out comes back
  let settleTimer = 0;
  let stepping = false; // a wheel or step gesture waits for its quiet moment
  let idleHandle = 0;

  // Anything that changes the look of the replaced groups makes the picture
  // stale; the view does not (the picture lies in map coordinates), nor do
  // the writes that only follow the zoom (followingZoom): at its own zoom
  // the picture shows the borders and the detail that zoom has.
  const watched = new Set();
  const changed = (records) => {
    const relevant = [];
    for (const r of records) {
      if (r.target === svg && r.attributeName !== "data-bg") continue;
      if ((r.attributeName === "transform" || r.attributeName === "display") && watched.has(r.target)) continue;
      if (r.attributeName === "d") boxes.delete(r.target);
      relevant.push(r);
    }
    if (relevant.length && !patch(relevant)) stale();
  };
  const observer = new MutationObserver(changed);
  function watch() {
    for (const g of groups()) {
      if (watched.has(g)) continue;
      watched.add(g);
      observer.observe(g, { attributes: true, attributeOldValue: true, childList: true, subtree: true, characterData: true });
    }
  }
  watch();
  observer.observe(svg, { attributes: true, attributeFilter: ["data-bg"] });

  function stale() {
    content++;
    if (picture && !swapped) drop();
    later();
  }

  function drop() {
    if (!picture) return;
    URL.revokeObjectURL(picture.url);
    picture = null;
    image.removeAttribute("href");
    image.setAttribute("display", "none");
    image.removeAttribute("data-ready");
    for (const el of patches) URL.revokeObjectURL(el.getAttribute("href")), el.remove();
    patches = [];
    queued = [];
  }

  // ---- patches (picture-patches.js) ----
  let patches = []; // <image> elements over the picture, oldest first
  let queued = []; // pixel rectangles of the picture waiting for their patch
  let patching = null; // the picture whose patches are being drawn
  // Boxes of the paths the caller does not know (layers, paths taken out).
  const boxes = new WeakMap();
  function boxOf(el) {
    const known = knownBox(el);
    if (known) return known;
    let b = boxes.get(el);
    if (b !== undefined) return b;
    if (el.isConnected && typeof el.getBBox === "function") {
      const r = el.getBBox();
      b = [r.x, r.y, r.x + r.width, r.y + r.height];
      // An element out of layout has no box yet; asked again later.
      if (!r.width && !r.height) return b;
    } else b = el.localName === "path" ? pathBox(el.getAttribute("d") || "") : null;
    boxes.set(el, b);
    return b;
  }

  // Queues patches for the changes, when the picture can take them: true
  // when it did (the picture is then up to date once they are drawn).
  function patch(records) {
    if (!picture || picture.content !== content || making || Math.abs(picture.scale / view.scale - 1) >= 0.05) return false;
    if (records.length > MAX_PATCHES * 4) return false;
    const changes = changedBoxes(records, watched, boxOf);
    if (!changes || changes.length > MAX_PATCHES * 4) return false;
    queued.push(...patchRects(changes, picture));
    const [W, H] = picture.pixels;
    const area = queued.reduce((n, r) => n + (r[2] - r[0]) * (r[3] - r[1]), 0);
    if (area > MAX_PATCH_SHARE * W * H || patches.length + queued.length > MAX_PATCHES) return false;
    if (queued.length) image.removeAttribute("data-ready");
    patchSoon();
    return true;
  }

  // Drawn after the frame that shows the edit, one patch at a time.
  function patchSoon() {
    if (patching || !queued.length || active) return;
    patching = picture;
    requestAnimationFrame(() => setTimeout(() => drawPatches(patching).catch((e) => console.warn("gesture picture:", e?.message || e)), 0));
  }

  async function drawPatches(p) {
    try {
      while (queued.length && picture === p && !active) {
        const rect = queued[0];
        const b = rectBox(rect, p);
        const under = colourUnder(svg);
        if (!under) return stale();
        const text = pictureDocument(svg, groupsIn(groups(), b, p.scale, boxOf), b, b.w / p.scale, b.h / p.scale);
        const url = await drawPatch(text, rect, p.fit, under);
        if (picture !== p || queued[0] !== rect) {
          URL.revokeObjectURL(url);
          continue;
        }
        queued.shift();
        p.under = under;
        patches.push(patchImage(b, url));
      }
    } finally {
      if (patching === p) patching = null;
    }
    if (picture === p && !queued.length) image.setAttribute("data-ready", "");
    else patchSoon();
  }

  function patchImage(b, url) {
    const el = document.createElementNS(SVG_NS, "image");
    el.setAttribute("class", "gesture-raster gesture-patch");
    el.setAttribute("preserveAspectRatio", "none");
    el.setAttribute("display", swapped ? "inline" : "none");
    for (const [a, v] of [["x", b.x], ["y", b.y], ["width", b.w], ["height", b.h], ["href", url]]) el.setAttribute(a, String(v));
    (patches.at(-1) ?? image).after(el);
    return el;
  }

  const covers = (p, b) => b.x >= p.box.x && b.y >= p.box.y && b.x + b.w <= p.box.x + p.box.w && b.y + b.h <= p.box.y + p.box.h;

  function swapIn() {
    if (swapped || !picture || picture.content !== content || queued.length) return;
    // A picture made before the last drag may no longer reach over the whole
    // view; the paths then paint until the next one is ready.
    if (!covers(picture, view.box)) return;
    if (pathsInView(view.box) < RASTER_MIN_PATHS) return;
    // The patches show the colour under the map they were drawn on.
    if (patches.length && colourUnder(svg) !== picture.under) return stale();
    image.setAttribute("display", "inline");
    for (const el of patches) el.setAttribute("display", "inline");
    image.setAttribute("data-standing", "");
    svg.setAttribute("data-raster", "");
    for (const g of groups()) g.setAttribute("transform", OUT_OF_PAINT);
    swapped = true;
    standing(true);
  }

  function swapOut() {
    if (!swapped || givingBack) return;
    if (!apart?.out) return showGroups();
    // The picture stands in until all is back; a new gesture takes it out again.
    givingBack = true;
    apart.giveBack(unseen, () => !active, () => {
      givingBack = false;
      if (!active) showGroups();
    });
  }

  function showGroups() {
    swapped = false;
    for (const g of groups()) g.removeAttribute("transform"), g.removeAttribute("display");
    image.setAttribute("display", "none");
    for (const el of patches) el.setAttribute("display", "none");
    image.removeAttribute("data-standing");
    // Another picture of the map may still stand in for its own groups.
    if (!svg.querySelector("image[data-standing]")) svg.removeAttribute("data-raster");
    standing(false);
    if (picture && picture.content !== content) drop();
  }

  // The frames of the drag under way, for the way the next drag takes.
  const dragWay = createDragWay();
  let dragFrames = null; // {way, gaps, handle}

  /** A drag starts: the picture stands in when it is ready. */
  function begin() {
    start();
    if (!swapped) return;
    // What can be taken apart always is: its texts cost every frame under
    // the transform as well, and it comes back a part per frame.
    const frames = { way: apart ? "display" : dragWay.next(), gaps: [], handle: 0 };
    dragFrames = frames;
    let shown = 0;
    let last = 0;
    let at = "";
    const tick = (now) => {
      if (dragFrames !== frames) return;
      const box = view.box;
      const moved = `${box.x} ${box.y}` !== at;
      at = `${box.x} ${box.y}`;
      // The first tick falls in the frame of the first move, which the
      // transform keeps cheap; hiding waits for the next one.
      if (++shown === 2 && frames.way === "display" && !apart) hide();
      else if (shown > (frames.way === "display" && !apart ? 3 : 1) && moved) frames.gaps.push(now - last);
      last = now;
      frames.handle = requestAnimationFrame(tick);
    };
    // Taking groups out of the document costs the first frame little.
    if (frames.way === "display" && apart) hide();
    frames.handle = requestAnimationFrame(tick);
  }

  function hide() {
    if (apart) apart.take(unseen);
    else for (const g of groups()) g.setAttribute("display", "none");
  }

  function endDragFrames() {
    if (!dragFrames) return;
    cancelAnimationFrame(dragFrames.handle);
    dragWay.record(dragFrames.way, dragFrames.gaps);
    dragFrames = null;
  }

  function start() {
    cancelMaking();
    clearTimeout(settleTimer);
    active = true;
    swapIn();
  }

  /** The gesture is over: the paths come back, a new picture follows later. */
  function end() {
    endDragFrames();
    clearTimeout(settleTimer);
    settleTimer = 0;
    const stepped = stepping;
    stepping = false;
    active = false;
    swapOut();
    if (stepped && zoomHeld) (zoomHeld = false), zooming(false);
    scheduleMaking();
    patchSoon();
  }

  /** A wheel turn or a zoom step: the gesture ends after a quiet moment. */
  function step() {
    start();
    // Under the picture the writes wait for it anyway (standing).
    if (!stepping && !swapped && pathsInView(WHOLE_PLANE) >= RASTER_MIN_PATHS) (zoomHeld = true), zooming(true);
    stepping = true;
    // Counted from the frame that shows the step, however long it takes.
    const mine = ++stepCount;
    requestAnimationFrame(() => {
      if (stepping && mine === stepCount) settleTimer = setTimeout(end, SETTLE_MS);
    });
  }
  let stepCount = 0;
  let zoomHeld = false;

  function cancelMaking() {
    if (idleHandle) cancelIdle(idleHandle);
    idleHandle = 0;
  }

  // After a settled view: a new picture when the kept one is stale, drawn at
  // another zoom or leaves part of the view uncovered.
  function scheduleMaking() {
    cancelMaking();
    const idle = () => {
      idleHandle = 0;
      if (active) return;
      const box = view.box;
      if (picture && picture.content === content && covers(picture, box) && Math.abs(picture.scale / view.scale - 1) < 0.05) return;
      if (pathsInView(box) < RASTER_MIN_PATHS) return;
      make().catch((e) => console.warn("gesture picture:", e?.message || e));
    };
    // The settle delay keeps a burst of view changes from starting a
    // picture for each; idle time keeps it off the frames that follow.
    idleHandle = requestIdle(idle);
  }

  async function make() {
    watch();
    const gen = content;
    making = gen;
    try {
      await drawPicture(gen);
    } finally {
      if (making === gen) making = 0;
    }
  }

  async function drawPicture(gen) {
    const v = view.box;
    const unitsPerPx = view.scale;
    const box = { x: v.x - v.w * MARGIN, y: v.y - v.h * MARGIN, w: v.w * (1 + 2 * MARGIN), h: v.h * (1 + 2 * MARGIN) };
    const cssW = box.w / unitsPerPx, cssH = box.h / unitsPerPx;
    const dpr = window.devicePixelRatio || 1;
    const fit = Math.min(dpr, MAX_SIDE / cssW, MAX_SIDE / cssH, Math.sqrt(MAX_PIXELS / (cssW * cssH)));
    const text = pictureDocument(svg, groups(), box, cssW, cssH);
    const pixels = [Math.round(cssW * fit), Math.round(cssH * fit)];
    const blob = await svgToPng(text, cssW, cssH, fit, "transparent");
    if (gen !== content || active || making !== gen) return;
    const url = URL.createObjectURL(blob);
    // Decoded before it is shown: the gesture's first frame only draws it.
    const img = new Image();
    img.src = url;
    await img.decode();
    if (gen !== content || active || making !== gen) {
      URL.revokeObjectURL(url);
      return;
    }
    drop();
    picture = { url, box, scale: unitsPerPx, pixels, fit, content: gen, img, under: null };
    image.setAttribute("x", String(box.x));
    image.setAttribute("y", String(box.y));
    image.setAttribute("width", String(box.w));
    image.setAttribute("height", String(box.h));
    image.setAttribute("href", url);
    image.setAttribute("data-ready", "");
  }

  // A view change that no gesture made (fit, zoom to a unit, a resize) or a
  // change of the drawing: a new picture once things stay as they are.
  let laterTimer = 0;
  function later() {
    if (active) return;
    clearTimeout(laterTimer);
    laterTimer = setTimeout(scheduleMaking, SETTLE_MS);
  }

  /**
   * Runs fn, whose changes of the groups leave the picture good: writes that
   * only follow the zoom (border widths kept on the screen, the detail
   * level; a picture drawn at its own zoom stays good, so a zoom step back
   * finds it ready), and what a drag takes out and gives back.
   */
  function unseen(fn) {
    const earlier = observer.takeRecords();
    if (earlier.length) changed(earlier);
    try {
      fn();
    } finally {
      for (const r of observer.takeRecords()) if (r.attributeName === "d") boxes.delete(r.target);
    }
  }

  return {
    begin,
    followingZoom: unseen,
    end,
    step,
    viewChanged: later,
    /** True while a gesture waits for its quiet moment to end. */
    get pending() {
      return stepping;
    },
  };
}

const requestIdle = (fn) => (typeof requestIdleCallback === "function" ? requestIdleCallback(fn, { timeout: 1500 }) : setTimeout(fn, 50));
const cancelIdle = (h) => (typeof cancelIdleCallback === "function" ? cancelIdleCallback(h) : clearTimeout(h));

// The page's rules for the map, carried into the picture's own document
// (an image takes no page styles along); the map's background stays out, so
// the picture is clear where no path is.
function mapRules() {
  const out = [];
  for (const sheet of document.styleSheets) {
    let rules;
    try {
      rules = sheet.cssRules;
    } catch {
      continue;
    }
    for (const r of rules) if (r.selectorText && /#map|\.units|\.terr/.test(r.selectorText)) out.push(r.cssText);
  }
  out.push("#map{background:none!important}");
  return out.join("\n");
}

function pictureDocument(svg, groups, box, cssW, cssH) {
  const xml = new XMLSerializer();
  const parts = [];
  // A group takes its ancestors' font along, which sizes what is set in em;
  // a patch's copies of the groups stand outside the document, under the map.
  for (const g of groups) {
    if (g.style.display === "none") continue;
    const { fontSize, fontFamily } = getComputedStyle(g.parentNode ?? svg);
    parts.push(`<g style="${`font-size:${fontSize};font-family:${fontFamily}`.replace(/["<&]/g, "'")}">${xml.serializeToString(g)}</g>`);
  }
  const css = mapRules().replace(/]]>/g, "");
  return (
    `<svg xmlns="${SVG_NS}" id="map" data-bg="${svg.getAttribute("data-bg") || "dark"}" width="${cssW}" height="${cssH}" ` +
    `viewBox="${box.x} ${box.y} ${box.w} ${box.h}" preserveAspectRatio="none"><style type="text/css"><![CDATA[${css}]]></style>${parts.join("")}</svg>`
  );
}
